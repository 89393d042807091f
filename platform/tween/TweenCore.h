#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace tr {

class TweenManager;
class SequenceCore;

// What stands behind a Tween handle: timing, delay, loops, callbacks and the target's liveness.
// The TweenManager owns every core; a value tween or a sequence says how a position is shown.
// Internal to the tween module: game and engine code use Tween, Sequence and TweenManager.
//
// Time model: a core plays loop after loop; loopTime runs from 0 to duration within a loop. The
// end of the last loop is the only position where a loop's time equals its duration.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Settings, written through the handle.
  Ease ease = DEFAULT_EASE;
  float duration = 0.f;
  float delay = 0.f;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  bool relative = false;
  bool blendable = false;
  std::shared_ptr<LifeToken> target;
  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onStepComplete;
  std::function<void()> onComplete;
  std::function<void()> onKill;

  // Bookkeeping.
  TweenManager* owner = nullptr;
  std::uint32_t slot = 0;
  SequenceCore* parent = nullptr;  // set while nested: the sequence drives this core
  float delayElapsed = 0.f;
  int loopIndex = 0;
  float loopTime = 0.f;
  bool started = false;  // start value read
  bool paused = false;
  bool dead = false;
  bool atEnd = false;              // sits at the end of its last loop (nested cores stay there)
  bool instant = false;            // zero duration: end written at creation, callbacks still due
  bool completeRequested = false;  // Complete() asked for while a sequence walk was under way
  int rendering = 0;
  std::uint32_t restarts = 0;  // lets a step notice that a callback restarted the core under it

  // Top level, once per frame.
  void Step(float scaledDelta, float unscaledDelta);
  // Plays the rest at once, firing what lies on the way; an infinite loop ends with its current loop.
  void Complete();
  // Removes the core; fireKill runs OnKill.
  void Kill(bool fireKill);
  // Removes the core without running any callback (its target is gone, or the manager is cleared).
  void StopSilently();
  // Back to the start (start value shown, delay again) and playing.
  void Restart();
  // Nested: show the state at position (own delay included) on the parent's timeline.
  void Goto(float position, bool quiet);
  // A zero-duration core writes its end value when created.
  void ApplyInstant();
  // A setting that changes the outcome was written: an instant core writes its end value again.
  void SettingsChanged();
  // Leaves the instant state without its value (the core is being nested in a sequence).
  void CancelInstant();

  bool TargetGone() const { return target && !target->alive; }
  bool InfiniteLoops() const { return loops < 0; }
  // Inside a sequence an infinite loop plays once.
  int NestedLoops() const { return loops < 1 ? 1 : loops; }
  // Delay plus every loop; what a sequence reserves for this core.
  float FullDuration() const { return delay + duration * static_cast<float>(NestedLoops()); }
  float Elapsed(bool includeLoops) const;
  float ElapsedPercentage(bool includeLoops) const;
  bool IsPlaying() const;

 protected:
  virtual void Startup() = 0;
  // Shows (loop, time) and stores it as the current position. False when the walk stopped early
  // (a sequence whose callback killed or completed it).
  virtual bool Render(int loop, float time, bool quiet) = 0;
  // Takes back what ApplyInstant wrote.
  virtual void Unapply() {}
  virtual void OnDeath() {}

  // Runs a callback that may replace itself, kill or complete this core. False when it died.
  bool Fire(std::function<void()>& callback);
  void MoveTo(int loop, float time, bool finished, bool quiet);
  void Advance(float delta);
  void FireInstantCompletion();
  void MarkDead();
};

}  // namespace tr
