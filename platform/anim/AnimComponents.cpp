#include "platform/anim/AnimComponents.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/res/DataAsset.h"

namespace tr {

void RegisterAnimComponents() {
  ComponentRegistry::Register<Animator>("Animator");
  AssetCache::Register<AnimationClip>("AnimationClip");
  AssetCache::Register<AnimatorController>("AnimatorController");
}

}  // namespace tr
