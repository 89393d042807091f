#pragma once
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace tr::ui {

class LayoutRebuilder {
 public:
  // Runs the size fitters and layout groups of rect and everything below it now, then syncs
  // the positions, so that the new sizes and positions can be read at once.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // The sizes a layout reads for an object along an axis: its LayoutElement overrides, else
  // the largest of its nested group's, text's and image's sizes.
  static LayoutSizes SizesOf(RectTransform& rect, Axis axis);
};

}  // namespace tr::ui
