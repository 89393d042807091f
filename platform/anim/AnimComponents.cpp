/*
 * Makes the animation types known by name to the component registry and the asset cache, and tells
 * the name check which animator triggers exist.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/RequiredNames.h"
#include "platform/res/DataAsset.h"

namespace tr {

void RegisterAnimComponents() {
  ComponentRegistry::Register<Animator>("Animator");
  AssetCache::Register<AnimationClip>("AnimationClip");
  AssetCache::Register<AnimatorController>("AnimatorController");
  // The lambda gathers the triggers when it is called, so it sees the controllers loaded then, not
  // those at registration.
  RequiredNames::AddKind(Animator::TRIGGER_NAME_KIND, "an animator trigger", [] {
    std::unordered_set<std::string> triggers;
    for (const AnimatorController* c : Animator::LoadedControllers())
      for (const auto& t : c->transitions) triggers.insert(t.trigger);
    return RequiredNames::Among(std::move(triggers));
  });
}

}  // namespace tr
