#include "ui/UiAnimationComponents.h"

#include "platform/anim/AnimComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiComponents.h"
#include "ui/CustomShapeButton.h"
#include "ui/ScaleLoopAnimation.h"
#include "ui/VAnimator.h"
#include "ui/VAnimatorEvent.h"
#include "ui/VStateAnimator.h"
#include "ui/VUIAnimator.h"

namespace tenring {

void RegisterUiAnimationComponents() {
  // Clips reach VAnimatorEvent through an Animator, so the two come together.
  tr::RegisterAnimComponents();
  // The panel animators live on the toolkit's images and rectangles.
  tr::ui::RegisterUiComponents();
  tr::ComponentRegistry::Register<VStateAnimator>("VStateAnimator");
  tr::ComponentRegistry::Register<VAnimatorEvent>("VAnimatorEvent");
  tr::ComponentRegistry::Register<VUIAnimator>("VUIAnimator");
  tr::ComponentRegistry::Register<VAnimator>("VAnimator");
  tr::ComponentRegistry::Register<ScaleLoopAnimation>("ScaleLoopAnimation");
  tr::ComponentRegistry::Register<CustomShapeButton>("CustomShapeButton");
}

}  // namespace tenring
