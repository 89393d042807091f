/*
 * Turns elapsed time into a loop and a time within it, shows that position and fires the callbacks
 * due. A top-level core goes from Step through Advance to MoveTo, while a nested one is placed by
 * its sequence through Goto; both meet in MoveTo, which calls Render. Callbacks may kill, restart
 * or complete the core in mid-step, so dead, restarts, rendering and completeRequested are checked
 * after them. Zero-duration cores take a side path: ApplyInstant writes the end early and a later
 * Step fires the callbacks.
 */
#include "platform/tween/TweenCore.h"

#include <climits>
#include <cmath>

#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenManager.h"

namespace tr {

void TweenCore::Step(float scaledDelta, float unscaledDelta) {
  if (dead || paused) return;
  if (TargetGone()) {
    StopSilently();
    return;
  }
  // Comes before the clock test, so an instant core completes even while time stands still.
  if (instant) {
    FireInstantCompletion();
    return;
  }
  float delta = realTime ? unscaledDelta : scaledDelta;
  // A stopped clock moves nothing: no start, no OnUpdate.
  if (!(delta > 0.f)) return;
  if (delayElapsed < delay) {
    // With a delay of 0.5, 0.4 elapsed and a frame of 0.25, the tween starts with 0.15.
    delayElapsed += delta;
    if (delayElapsed < delay) return;
    delta = delayElapsed - delay;  // the part of the frame left after the delay plays the tween
    delayElapsed = delay;
  }
  Advance(delta);
}

void TweenCore::Advance(float delta) {
  int loop = loopIndex;
  float time = loopTime + delta;
  bool finished = false;
  if (duration <= 0.f) {
    loop = InfiniteLoops() ? loopIndex : loops - 1;
    time = 0.f;
    finished = true;
  } else if (time >= duration) {
    // Three loops of 2 s from the start: time 5 gives 2 steps and lands in loop 2 at 1, while time
    // 6 gives 3 steps, more than the 2 remaining, and finishes.
    double steps = std::floor(static_cast<double>(time) / duration);
    // The limit for infinite loops keeps the loop index within int.
    double remaining = InfiniteLoops() ? static_cast<double>(INT_MAX - 1 - loop) : loops - 1 - loop;
    if (steps > remaining) {
      loop += static_cast<int>(remaining);
      time = duration;
      finished = true;
    } else {
      loop += static_cast<int>(steps);
      time = static_cast<float>(time - steps * duration);
      if (time < 0.f) time = 0.f;
      // Rounding must not yield a full duration here, as that stands for the end of the last loop.
      if (time >= duration) time = std::nextafter(duration, 0.f);
    }
  }
  MoveTo(loop, time, finished, false);
}

void TweenCore::MoveTo(int loop, float time, bool finished, bool quiet) {
  if (dead) return;
  if (TargetGone()) {
    StopSilently();
    return;
  }
  std::uint32_t run = restarts;
  // False once a callback killed or restarted this core: what is left of the step is stale.
  auto fire = [this, run](std::function<void()>& callback) { return Fire(callback) && restarts == run; };
  if (!started) {
    // Set before OnStart runs, so a Complete called from it does not start the core twice.
    started = true;
    Startup();
    if (!quiet && !fire(onStart)) return;
  }
  int previousLoop = loopIndex;
  bool wasAtEnd = atEnd;
  ++rendering;
  bool reached = Render(loop, time, quiet);
  --rendering;
  if (dead) return;
  if (!reached) {
    // A callback inside the walk asked for completion: play the rest now.
    if (completeRequested) Complete();
    return;
  }
  atEnd = finished;
  if (quiet) return;
  if (!fire(onUpdate)) return;
  // Going from loop 0 to the end of loop 2 crosses 2 + 1 = 3 loop ends. A move backwards gives a
  // negative count and fires none.
  int crossed = loop - previousLoop + (finished && !wasAtEnd ? 1 : 0);
  for (int i = 0; i < crossed; ++i) {
    if (!fire(onStepComplete)) return;
  }
  if (finished && !wasAtEnd) {
    if (!fire(onComplete)) return;
    // A nested core stays alive, since its sequence may rewind and play it again.
    if (!parent) Kill(true);
  }
}

void TweenCore::Goto(float position, bool quiet) {
  if (dead) return;
  float playTime = position - delay;
  if (playTime < 0.f) {
    if (!started) return;  // still in its delay: leave the value alone until it starts
    playTime = 0.f;
  }
  // With a delay of 1 and two loops of 2 s, position 4 is play time 3: loop 1 at 1. From position
  // 5 on it sits at its end.
  int count = NestedLoops();
  float total = duration * static_cast<float>(count);
  if (playTime >= total) {
    MoveTo(count - 1, duration, true, quiet);
    return;
  }
  int loop = duration > 0.f ? static_cast<int>(playTime / duration) : 0;
  if (loop > count - 1) loop = count - 1;
  float time = playTime - static_cast<float>(loop) * duration;
  MoveTo(loop, time < 0.f ? 0.f : time, false, quiet);
}

void TweenCore::Complete() {
  if (dead || parent) return;
  // In the middle of a render the request is just noted; MoveTo picks it up when the walk stops
  // early.
  if (rendering > 0) {
    completeRequested = true;
    return;
  }
  completeRequested = false;
  if (TargetGone()) {
    StopSilently();
    return;
  }
  if (instant) {
    FireInstantCompletion();
    return;
  }
  delayElapsed = delay;
  MoveTo(InfiniteLoops() ? loopIndex : loops - 1, duration, true, false);
}

void TweenCore::Restart() {
  if (dead || parent || rendering > 0) return;
  if (instant) return;  // already at its end; it completes in the next update
  ++restarts;
  paused = false;
  delayElapsed = 0.f;
  // started stays set, so the start value is not read again and OnStart does not fire a second
  // time.
  if (started) MoveTo(0, 0.f, false, true);
  loopIndex = 0;
  loopTime = 0.f;
  atEnd = false;
}

void TweenCore::ApplyInstant() {
  if (dead || parent) return;
  if (TargetGone()) {
    StopSilently();
    return;
  }
  started = true;
  Startup();
  ++rendering;
  Render(InfiniteLoops() ? 0 : loops - 1, duration, true);
  --rendering;
  atEnd = true;
  instant = true;
}

void TweenCore::SettingsChanged() {
  if (!instant || dead) return;
  // The old end is taken back first, or Startup would read it as the start value.
  CancelInstant();
  // A delayed zero-duration tween waits like any other and writes its end when the delay is over.
  if (delay <= 0.f) ApplyInstant();
}

void TweenCore::CancelInstant() {
  if (!instant) return;
  // With the target gone there is nothing left to write the old value to.
  if (!TargetGone()) Unapply();
  instant = false;
  started = false;
  atEnd = false;
  loopIndex = 0;
  loopTime = 0.f;
}

void TweenCore::FireInstantCompletion() {
  instant = false;
  if (!Fire(onStart) || !Fire(onUpdate) || !Fire(onStepComplete) || !Fire(onComplete)) return;
  Kill(true);
}

bool TweenCore::Fire(std::function<void()>& callback) {
  if (!callback) return !dead;
  if (TargetGone()) {
    StopSilently();
    return false;
  }
  // Moved out for the call: the callback may assign a new one to this very slot.
  std::function<void()> running = std::move(callback);
  callback = nullptr;
  {
    TweenManager::Busy busy(*owner);
    running();
  }
  // Put back for the next firing, unless the callback has set a replacement.
  if (!callback) callback = std::move(running);
  return !dead;
}

void TweenCore::MarkDead() {
  // Set first, so calls that come back in during the teardown return at once.
  dead = true;
  OnDeath();
  if (!parent && owner) owner->Retire(this);
}

void TweenCore::Kill(bool fireKill) {
  if (dead) return;
  // The core is dead before OnKill runs, so killing or completing it from there does nothing.
  MarkDead();
  if (fireKill && onKill) {
    std::function<void()> running = std::move(onKill);
    onKill = nullptr;
    if (!TargetGone()) {
      TweenManager::Busy busy(*owner);
      running();
    }
  }
}

void TweenCore::StopSilently() {
  if (dead) return;
  MarkDead();
}

float TweenCore::Elapsed(bool includeLoops) const {
  if (dead) return 0.f;
  float loopsDone = includeLoops ? static_cast<float>(loopIndex) * duration : 0.f;
  return loopsDone + loopTime;
}

float TweenCore::ElapsedPercentage(bool includeLoops) const {
  if (dead) return 0.f;
  if (duration <= 0.f) return atEnd ? 1.f : 0.f;
  // An infinite tween has no total, so it reports the share of its current loop.
  if (!includeLoops || InfiniteLoops()) return loopTime / duration;
  // Halfway through the second of three loops of 2 s: 3 / 6 = 0.5.
  return Elapsed(true) / (duration * static_cast<float>(loops));
}

bool TweenCore::IsPlaying() const {
  // A nested tween counts as paused when a sequence above it is.
  for (const TweenCore* core = this; core; core = core->parent) {
    if (core->dead || core->paused) return false;
  }
  return true;
}

}  // namespace tr
