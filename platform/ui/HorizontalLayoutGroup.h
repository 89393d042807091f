#pragma once
#include "platform/ui/LayoutGroup.h"

namespace tr::ui {

// Children in a row, left to right.
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace tr::ui
