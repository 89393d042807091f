/*
 * Resizes its object's rectangle, per constrained axis, to the minimum or preferred size from
 * LayoutRebuilder.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/Object.h"
#include "platform/ui/LayoutRebuilder.h"

namespace tr::ui {

void ContentSizeFitter::Apply() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const FitMode modes[2] = {horizontalFit, verticalFit};
  for (int i = 0; i < 2; ++i) {
    if (modes[i] == FitMode::Unconstrained) continue;
    const Axis axis = i == 0 ? Axis::Horizontal : Axis::Vertical;
    // Read inside the loop: the vertical sizes are taken after the width was set.
    const LayoutSizes s = LayoutRebuilder::SizesOf(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, modes[i] == FitMode::MinSize ? s.min : s.preferred);
  }
}

}  // namespace tr::ui
