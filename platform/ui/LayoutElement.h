#pragma once
#include "platform/core/Component.h"

namespace tr::ui {

// Overrides the sizes a layout group reads for this object; a negative value leaves the
// object's own (text, image, nested group) size.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1.f;
  float minHeight = -1.f;
  float preferredWidth = -1.f;
  float preferredHeight = -1.f;
  float flexibleWidth = -1.f;
  float flexibleHeight = -1.f;

  void Fields(FieldVisitor& f) override {
    f("ignoreLayout", ignoreLayout);
    f("minWidth", minWidth);
    f("minHeight", minHeight);
    f("preferredWidth", preferredWidth);
    f("preferredHeight", preferredHeight);
    f("flexibleWidth", flexibleWidth);
    f("flexibleHeight", flexibleHeight);
  }
};

}  // namespace tr::ui
