/*
 * Makes the UI animation components known by name and tells the name check which state animators,
 * panel animators and animation events exist. The engine types are registered first, then the
 * components of this folder, then the kinds of name. Animator names come from a field of the
 * loaded components, while event names have to be dug out of the clips.
 */
#include "ui/UiAnimationComponents.h"

#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/RequiredNames.h"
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
  // Scenes and templates use these strings, so renaming a class must leave its string alone.
  tr::ComponentRegistry::Register<VStateAnimator>("VStateAnimator");
  tr::ComponentRegistry::Register<VAnimatorEvent>("VAnimatorEvent");
  tr::ComponentRegistry::Register<VUIAnimator>("VUIAnimator");
  tr::ComponentRegistry::Register<VAnimator>("VAnimator");
  tr::ComponentRegistry::Register<ScaleLoopAnimation>("ScaleLoopAnimation");
  tr::ComponentRegistry::Register<CustomShapeButton>("CustomShapeButton");

  using tr::RequiredNames;
  RequiredNames::AddKind(VStateAnimator::NAME_KIND, "a state animator",
                         RequiredNames::AmongLoaded(&VStateAnimator::nameObj));
  RequiredNames::AddKind(VUIAnimator::NAME_KIND, "a panel animator",
                         RequiredNames::AmongLoaded(&VUIAnimator::nameAnimator));
  // An event reaches the stream only from the clips of an Animator beside a VAnimatorEvent.
  RequiredNames::AddKind(VAnimatorEvent::NAME_KIND, "an animation event", [] {
    // Gathered when the callback runs, not at registration, so it reflects the receivers present
    // then. The set merges an event that several clips send.
    std::unordered_set<std::string> events;
    for (const VAnimatorEvent* receiver : tr::FindAll<VAnimatorEvent>(true)) {
      const tr::Animator* animator = receiver->GetComponent<tr::Animator>();
      const tr::AnimatorController* controller = animator ? animator->GetController() : nullptr;
      // A receiver with no Animator beside it, or an Animator with no controller, adds no events.
      if (!controller) continue;
      for (const auto& state : controller->states)
        if (const tr::AnimationClip* clip = state.clip.get())
          for (const auto& e : clip->events)
            if (e.function == VAnimatorEvent::SEND_EVENT) events.insert(e.stringParameter);
    }
    return RequiredNames::Among(std::move(events));
  });
}

}  // namespace tenring
