/*
 * Resolves a handle to its core on every call, so a handle can outlive its tween. Options and
 * queries go through LiveCore and also reach nested tweens; controls go through ControlCore, which
 * is null for a nested tween because its sequence drives it. Options that affect the value shown
 * end in SettingsChanged, since a zero-duration tween has already written its end and must write
 * it again.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenManager.h"

namespace tr {

TweenCore* Tween::Core() const {
  return owner ? owner->Resolve(slot, generation) : nullptr;
}

TweenCore* Tween::LiveCore() const {
  TweenCore* core = Core();
  return core && !core->dead ? core : nullptr;
}

TweenCore* Tween::ControlCore() const {
  TweenCore* core = LiveCore();
  return core && !core->parent ? core : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  // An unchanged ease is skipped, which spares an instant core from undoing and rewriting its
  // value.
  if (TweenCore* core = LiveCore(); core && core->ease != ease) {
    core->ease = ease;
    core->SettingsChanged();
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenCore* core = LiveCore()) {
    // Negative and NaN delays both fail the comparison and become 0.
    core->delay = seconds > 0.f ? seconds : 0.f;
    core->SettingsChanged();
  }
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (TweenCore* core = LiveCore()) {
    // The count is never stored as 0, so loops - 1 is a valid last loop index for finite tweens.
    core->loops = count < 0 ? INFINITE_LOOPS : (count == 0 ? 1 : count);
    core->loopType = type;
    core->SettingsChanged();
  }
  return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
  if (TweenCore* core = LiveCore()) core->realTime = realTime;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  // A blendable core keeps its flag, whatever is asked for here.
  if (TweenCore* core = LiveCore(); core && !core->blendable && core->relative != relative) {
    core->relative = relative;
    core->SettingsChanged();
  }
  return *this;
}

Tween& Tween::SetTarget(std::shared_ptr<LifeToken> target) {
  if (TweenCore* core = LiveCore()) {
    core->target = std::move(target);
    // A target that is already gone ends the tween at once, without OnKill.
    if (core->TargetGone()) core->StopSilently();
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  // Each event holds one callback; setting another replaces it.
  if (TweenCore* core = LiveCore()) core->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenCore* core = LiveCore()) core->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (TweenCore* core = LiveCore()) core->onStepComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenCore* core = LiveCore()) core->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (TweenCore* core = LiveCore()) core->onKill = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  // Both branches end in OnKill; completing first plays the rest with its callbacks.
  TweenCore* core = ControlCore();
  if (!core) return;
  if (complete) {
    core->Complete();
  } else {
    core->Kill(true);
  }
}

void Tween::Complete() {
  if (TweenCore* core = ControlCore()) core->Complete();
}

void Tween::Pause() {
  if (TweenCore* core = ControlCore()) core->paused = true;
}

void Tween::Play() {
  if (TweenCore* core = ControlCore()) core->paused = false;
}

void Tween::Restart() {
  if (TweenCore* core = ControlCore()) core->Restart();
}

bool Tween::IsActive() const {
  return LiveCore() != nullptr;
}

bool Tween::IsPlaying() const {
  TweenCore* core = LiveCore();
  return core && core->IsPlaying();
}

float Tween::Duration(bool includeLoops) const {
  TweenCore* core = LiveCore();
  if (!core) return 0.f;
  // Three loops of 2 s give 6; an infinite tween counts as one loop and gives 2.
  return includeLoops ? core->duration * static_cast<float>(core->NestedLoops()) : core->duration;
}

float Tween::Elapsed(bool includeLoops) const {
  TweenCore* core = LiveCore();
  return core ? core->Elapsed(includeLoops) : 0.f;
}

float Tween::ElapsedPercentage(bool includeLoops) const {
  TweenCore* core = LiveCore();
  return core ? core->ElapsedPercentage(includeLoops) : 0.f;
}

int Tween::CompletedLoops() const {
  TweenCore* core = LiveCore();
  if (!core) return 0;
  // At the end loopIndex still names the last loop: after three loops it is 2, and atEnd adds the
  // missing one.
  return core->loopIndex + (core->atEnd ? 1 : 0);
}

}  // namespace tr
