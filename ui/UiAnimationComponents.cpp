#include "ui/UiAnimationComponents.h"

#include "platform/anim/AnimComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "ui/VAnimatorEvent.h"
#include "ui/VStateAnimator.h"

namespace tenring {

void RegisterUiAnimationComponents() {
  // Clips reach VAnimatorEvent through an Animator, so the two come together.
  tr::RegisterAnimComponents();
  tr::ComponentRegistry::Register<VStateAnimator>("VStateAnimator");
  tr::ComponentRegistry::Register<VAnimatorEvent>("VAnimatorEvent");
}

}  // namespace tenring
