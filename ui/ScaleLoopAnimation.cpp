/*
 * Sets the start scale, then launches an endless yoyo tween towards the end scale, keeping its
 * handle so OnDestroy can kill it.
 */
#include "ui/ScaleLoopAnimation.h"

#include "platform/core/Object.h"
#include "platform/tween/EngineTweens.h"

namespace tenring {

void ScaleLoopAnimation::OnStart() {
  transform().SetLocalScale(startScale);
  pulse = tr::tweens::LocalScale(transform(), endScale, loopTime)
              .SetEase(tr::Ease::InOutSine)
              .SetLoops(tr::INFINITE_LOOPS, tr::LoopType::Yoyo);
}

}  // namespace tenring
