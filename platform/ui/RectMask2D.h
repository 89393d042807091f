#pragma once
#include "platform/core/Component.h"

namespace tr::ui {

// Clips the drawing of everything below it to its rectangle's screen bounds (nested masks
// intersect), and pointers outside it do not hit what it clips. Scroll view viewports carry one.
class RectMask2D : public Component {
 public:
  void Fields(FieldVisitor& f) override { (void)f; }
};

}  // namespace tr::ui
