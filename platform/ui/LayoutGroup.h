#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchorNames.h"

namespace tr::ui {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  void Fields(FieldVisitor& f) {
    f("left", left);
    f("right", right);
    f("top", top);
    f("bottom", bottom);
  }
};

// The sizes a layout reads for one axis of an object.
struct LayoutSizes {
  float min = 0.f;
  float preferred = 0.f;
  float flexible = 0.f;
};

// Arranges the active children of its object in a row (horizontal) or a column (vertical), in
// sibling order: padding inside the own rectangle, spacing between children, the whole block
// placed by childAlignment. With childControlWidth/Height it sets the children's sizes from
// their preferred sizes (LayoutElement, text, sprite, nested group); otherwise it keeps their
// sizes. childForceExpand makes children share the free space along the axis (with control)
// or spreads their positions over it. Children get top-left anchors. Layouts run each frame
// before input and before drawing; LayoutRebuilder::ForceRebuildLayoutImmediate runs one now.
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0.f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  explicit LayoutGroup(bool vertical) : isVertical(vertical) {}
  bool vertical() const { return isVertical; }
  // The group's own sizes along an axis, from its children.
  LayoutSizes Sizes(Axis axis);
  // Sizes and places the children.
  void Arrange();

  void Fields(FieldVisitor& f) override;

 private:
  std::vector<RectTransform*> Children() const;
  void ArrangeAxis(Axis axis, const std::vector<RectTransform*>& children);

  bool isVertical;
};

}  // namespace tr::ui
