/*
 * Rebuilds the layout of a subtree from the top down and measures single objects for the groups
 * above them. The two halves meet in LayoutGroup: Arrange asks SizesOf for the children's
 * controlled sizes, and SizesOf asks a nested group for its own.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

namespace tr::ui {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  Object& o = rect.object();
  if (!o.activeInHierarchy()) return;
  // Own size first, then the children's places, then each child's own layout inside its new size.
  if (auto* fitter = FirstOf<ContentSizeFitter>(o); fitter && fitter->enabled()) fitter->Apply();
  if (auto* group = FirstOf<LayoutGroup>(o); group && group->enabled()) group->Arrange();
  rect.Sync();
  const Transform& t = o.transform();
  // A child without a RectTransform ends the descent, so nothing below it is rebuilt from here.
  for (int i = 0; i < t.childCount(); ++i)
    if (auto* child = FirstOf<RectTransform>(t.GetChild(i)->object())) ForceRebuildLayoutImmediate(*child);
}

LayoutSizes LayoutRebuilder::SizesOf(RectTransform& rect, Axis axis) {
  const Object& o = rect.object();
  const bool horizontal = axis == Axis::Horizontal;
  LayoutSizes s;
  if (auto* group = FirstOf<LayoutGroup>(o); group && group->enabled()) {
    const LayoutSizes g = group->Sizes(axis);
    s.min = std::max(s.min, g.min);
    s.preferred = std::max(s.preferred, g.preferred);
    s.flexible = std::max(s.flexible, g.flexible);
  }
  if (auto* text = FirstOf<Text>(o); text && text->enabled())
    s.preferred = std::max(s.preferred, horizontal ? text->preferredWidth() : text->preferredHeight());
  if (auto* image = FirstOf<Image>(o); image && image->enabled()) {
    float size = image->preferredSize()[horizontal ? 0 : 1];
    if (image->type == Image::Type::Sliced) {
      // A sliced image needs only its borders.
      const Sprite* sp = image->activeSprite();
      // Borders of 8 on both sides give 16, as minimum and preferred size alike, however wide the
      // sprite is.
      size = sp ? (horizontal ? sp->border.x + sp->border.z : sp->border.y + sp->border.w) : 0.f;
      s.min = std::max(s.min, size);
    }
    s.preferred = std::max(s.preferred, size);
  }
  if (auto* le = FirstOf<LayoutElement>(o); le && le->enabled()) {
    const float mn = horizontal ? le->minWidth : le->minHeight;
    const float pr = horizontal ? le->preferredWidth : le->preferredHeight;
    const float fl = horizontal ? le->flexibleWidth : le->flexibleHeight;
    // Overrides replace the measured value, even with a smaller one, and 0 counts as set. A
    // measured 120 with preferredWidth 80 becomes 80; if minWidth is 100, the last step lifts it
    // to 100.
    if (mn >= 0.f) s.min = mn;
    if (pr >= 0.f) s.preferred = pr;
    if (fl >= 0.f) s.flexible = fl;
  }
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

}  // namespace tr::ui
