#pragma once
#include "platform/core/Component.h"

namespace tr::ui {

// Sizes its own rectangle to its content (a layout group's or a text's preferred size), so that
// a scroll view's content grows with its items.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Apply();
  void Fields(FieldVisitor& f) override {
    f("horizontalFit", horizontalFit);
    f("verticalFit", verticalFit);
  }
};

}  // namespace tr::ui

template <>
struct tr::EnumNames<tr::ui::ContentSizeFitter::FitMode> {
  static constexpr std::array names{"Unconstrained", "MinSize", "PreferredSize"};
};
