#pragma once
#include "platform/ui/LayoutGroup.h"

namespace tr::ui {

// Children in a column, top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace tr::ui
