/*
 * Blends a transform between key poses from one float. Tweens and direct sets both write
 * stateValue, and the subscription held from OnEnable to OnDisable answers by calling Change.
 * While disabled, the value can still move without the transform following.
 */
#include "ui/VStateAnimator.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace tenring {

void VStateAnimator::PlayAnima(std::string_view nameAnim, float time, float start, float end, tr::Ease easy,
                               bool isCurrentPos) {
  for (auto* animator : VStateAnimator::Loaded())
    if (animator->nameObj == nameAnim) animator->TweenAnimator(time, start, end, easy, isCurrentPos);
}

void VStateAnimator::SetStateValue(std::string_view nameAnim, float valueAnim) {
  for (auto* animator : VStateAnimator::Loaded())
    if (animator->nameObj == nameAnim && animator->object().activeInHierarchy())
      animator->stateValue = valueAnim;
}

VStateAnimator* VStateAnimator::FindAnimator(std::string_view nameAnim) {
  for (auto* animator : VStateAnimator::Loaded())
    if (animator->nameObj == nameAnim) return animator;
  return nullptr;
}

void VStateAnimator::TweenAnimator(float time, float start, float end, tr::Ease easy, bool isCurrentPos) {
  // Killed first, or the old tween would go on writing the same value as the new one.
  mainTween.Kill();
  // With isCurrentPos, the default in PlayAnima, start is ignored.
  const float from = isCurrentPos ? stateValue.Value() : start;
  if (time <= 0.f) {
    // Nothing to travel: the start, then the end, at once.
    mainTween = {};
    stateValue = from;
    stateValue = end;
    return;
  }
  mainTween = tr::To<float>([this] { return stateValue.Value(); }, [this](float v) { stateValue = v; }, end,
                            time, LifeTokenOf())
                  .SetEase(easy)
                  .From(from);
}

void VStateAnimator::Change() {
  const float v = stateValue.Value();
  if (!(v >= 0.f)) return;  // NaN too
  const float k = std::floor(v);
  // With three poses, 1.25 mixes 0.75 of pose 1 with 0.25 of pose 2, while 2 returns here. Testing
  // in float also stops infinity and an empty list before the cast and the indexing.
  if (k + 1.f >= static_cast<float>(stateList.size())) return;
  const size_t i = static_cast<size_t>(k);
  const float f = v - k;
  const State& a = stateList[i];
  const State& b = stateList[i + 1];
  tr::Transform& t = transform();
  t.SetLocalPosition(a.pos * (1.f - f) + b.pos * f);
  // Angles blend as plain numbers, not by the shortest way: halfway from 350 to 10 is 180.
  t.SetLocalRotation(tr::Transform::FromEuler(a.rot * (1.f - f) + b.rot * f));
  t.SetLocalScale(a.scale * (1.f - f) + b.scale * f);
}

void VStateAnimator::OnEnable() {
  // A subscription left from before would run Change twice for one value.
  stateSubscription.Dispose();
  stateSubscription = stateValue.Subscribe([this](float) { Change(); });
}

void VStateAnimator::OnDisable() {
  stateSubscription.Dispose();
  Change();
}

void VStateAnimator::OnDestroy() {
  stateSubscription.Dispose();
  // The tween's functions capture this, so it must not outlive the component.
  mainTween.Kill();
}

}  // namespace tenring
