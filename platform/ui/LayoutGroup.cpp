/*
 * Measures a row or column of children and places them inside the group's rectangle. ArrangeAxis
 * takes the totals from Sizes along the stacking axis and turns spare or missing room into a size
 * and position per child. Controlled sizes come from LayoutRebuilder::SizesOf, which calls back
 * into Sizes for nested groups, so measuring recurses down the tree.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"

namespace tr::ui {
namespace {
int Index(Axis a) {
  return a == Axis::Horizontal ? 0 : 1;
}

// Children get top-left anchors; pos is the distance of the child's edge from the own
// rectangle's left (or top) edge.
void SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size) {
  // The anchors change first because reading the anchored position syncs against them. Only this
  // axis's component is then replaced: pos 10 and size 40 with a centred pivot give x = 30, or y =
  // -30 since y points up.
  child.anchorMin = child.anchorMax = glm::vec2(0.f, 1.f);
  glm::vec2 p = child.anchoredPosition();
  if (axis == Axis::Horizontal)
    p.x = pos + size * child.pivot.x;
  else
    p.y = -pos - size * (1.f - child.pivot.y);
  child.SetAnchoredPosition(p);
}
}  // namespace

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  const Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    Object& child = t.GetChild(i)->object();
    if (!child.activeInHierarchy()) continue;
    auto* rt = child.GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* le = child.GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

namespace {
LayoutSizes ChildSizes(RectTransform& child, Axis axis, bool control, bool forceExpand) {
  LayoutSizes s;
  if (control) {
    s = LayoutRebuilder::SizesOf(child, axis);
  } else {
    s.min = s.preferred = child.size()[Index(axis)];
    s.flexible = 0.f;
  }
  // Raises the weight to at least 1, so larger weights survive: 3 beside 0 shares the surplus 3 to
  // 1.
  if (forceExpand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}
}  // namespace

LayoutSizes LayoutGroup::Sizes(Axis axis) {
  const auto children = Children();
  const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
  const bool expand = axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
  const bool along = (axis == Axis::Vertical) == isVertical;
  const float pad = static_cast<float>(axis == Axis::Horizontal ? padding.horizontal() : padding.vertical());
  LayoutSizes total{pad, pad, 0.f};
  for (size_t i = 0; i < children.size(); ++i) {
    const LayoutSizes s = ChildSizes(*children[i], axis, control, expand);
    const float pref = std::max(s.min, s.preferred);
    if (along) {
      const float gap = i > 0 ? spacing : 0.f;
      total.min += s.min + gap;
      total.preferred += pref + gap;
      total.flexible += s.flexible;
    } else {
      total.min = std::max(total.min, s.min + pad);
      total.preferred = std::max(total.preferred, pref + pad);
      total.flexible = std::max(total.flexible, s.flexible);
    }
  }
  return total;
}

void LayoutGroup::Arrange() {
  const auto children = Children();
  // Widths are applied before the vertical pass measures anything, so heights are read with the
  // new widths in place.
  ArrangeAxis(Axis::Horizontal, children);
  ArrangeAxis(Axis::Vertical, children);
}

void LayoutGroup::ArrangeAxis(Axis axis, const std::vector<RectTransform*>& children) {
  auto* own = GetComponent<RectTransform>();
  if (!own) return;
  const int ai = Index(axis);
  const float size = own->size()[ai];
  const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
  const bool expand = axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
  const bool along = (axis == Axis::Vertical) == isVertical;
  const float padStart = static_cast<float>(axis == Axis::Horizontal ? padding.left : padding.top);
  const float padSum =
      static_cast<float>(axis == Axis::Horizontal ? padding.horizontal() : padding.vertical());
  const int anchor = static_cast<int>(childAlignment);
  // Column and row of the anchor value become factors from 0 to 1: value 5 gives 1 horizontally,
  // 0.5 vertically.
  const float alignment = (axis == Axis::Horizontal ? anchor % 3 : anchor / 3) * 0.5f;
  auto startOffset = [&](float required) { return padStart + (size - padSum - required) * alignment; };

  if (!along) {
    const float inner = size - padSum;
    for (RectTransform* child : children) {
      const LayoutSizes s = ChildSizes(*child, axis, control, expand);
      // The inner max keeps the upper bound at or above s.min, as std::clamp requires. With size
      // 200, padding 20 and sizes 20 to 60, a rigid child gets 60, a flexible one 180.
      const float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0.f ? size : s.preferred));
      const float start = startOffset(required);
      if (control) {
        // Once the anchors coincide, sizeDelta equals the size, so they must be collapsed before
        // the size is set.
        child->anchorMin = child->anchorMax = glm::vec2(0.f, 1.f);
        child->SetSizeWithCurrentAnchors(axis, required);
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        const float actual = child->size()[ai];
        SetChildAlongAxis(*child, axis, start + (required - actual) * alignment, actual);
      }
    }
    return;
  }

  const LayoutSizes total = Sizes(axis);
  float pos = padStart;
  float flexMultiplier = 0.f;
  // With size 300 and a preferred total of 150, two children of weight 1 grow by 75 each. Without
  // any flexible weight the block is shifted by the alignment instead, which also avoids dividing
  // by zero.
  const float surplus = size - total.preferred;
  if (surplus > 0.f) {
    if (total.flexible == 0.f)
      pos = startOffset(total.preferred - padSum);
    else
      flexMultiplier = surplus / total.flexible;
  }
  // Between the minimum and the preferred sizes when the space is short.
  float minMaxLerp = 0.f;
  // Size 110 between totals of 70 and 150 gives 0.5, so a child of 20 to 60 gets 40. Below the
  // minimum total the factor stays 0 and the children overflow.
  if (total.min != total.preferred)
    minMaxLerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.f, 1.f);
  for (RectTransform* child : children) {
    const LayoutSizes s = ChildSizes(*child, axis, control, expand);
    const float childSize =
        s.min + (std::max(s.min, s.preferred) - s.min) * minMaxLerp + s.flexible * flexMultiplier;
    if (control) {
      child->anchorMin = child->anchorMax = glm::vec2(0.f, 1.f);
      child->SetSizeWithCurrentAnchors(axis, childSize);
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      // Here childSize is only a slot: the child is aligned within it, and pos advances by the
      // whole slot.
      const float actual = child->size()[ai];
      SetChildAlongAxis(*child, axis, pos + (childSize - actual) * alignment, actual);
    }
    pos += childSize + spacing;
  }
}

void LayoutGroup::Fields(FieldVisitor& f) {
  f("padding", padding);
  f("spacing", spacing);
  f("childAlignment", childAlignment);
  f("childControlWidth", childControlWidth);
  f("childControlHeight", childControlHeight);
  f("childForceExpandWidth", childForceExpandWidth);
  f("childForceExpandHeight", childForceExpandHeight);
}

}  // namespace tr::ui
