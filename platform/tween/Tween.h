#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/ValueTween.h"

namespace tr {

class TweenManager;
class TweenCore;

// A cheap, copyable handle to a tween or sequence owned by a TweenManager. Every call is safe
// after the tween ended (or on a default handle): controls do nothing, queries read as inactive.
// Options return the handle for chaining: To(...).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).
//
// A tween nested in a sequence is driven by it: Kill, Complete, Pause, Play and Restart on the
// nested handle do nothing; set its options before adding it.
class Tween {
 public:
  Tween() = default;

  // --- options ---
  Tween& SetEase(Ease ease);       // default OutQuad
  Tween& SetDelay(float seconds);  // waits before starting; the start value is read after it
  Tween& SetLoops(int count,
                  LoopType type = LoopType::Restart);   // INFINITE_LOOPS (-1) for ever; 0 plays once
  Tween& SetUpdate(bool realTime);                      // true: unscaled time, runs while the time scale is 0
  Tween& SetRelative(bool relative = true);             // the end value is an offset from the start value
  Tween& SetTarget(std::shared_ptr<LifeToken> target);  // stops silently once the target is gone
  // Starts from value instead of the current one, and shows it at once.
  template <TweenValue T>
  Tween& From(const T& value);

  // --- callbacks; each may create, kill or complete tweens, this one included ---
  Tween& OnStart(std::function<void()> callback);         // when it starts playing (after the delay)
  Tween& OnUpdate(std::function<void()> callback);        // after every step that moved it
  Tween& OnStepComplete(std::function<void()> callback);  // at the end of every loop
  Tween& OnComplete(std::function<void()> callback);      // at the end of the last loop
  Tween& OnKill(std::function<void()> callback);          // when removed: killed or completed
  // None of them runs once the target is gone, nor after TweenManager::Clear().

  // --- control ---
  void Kill(bool complete = false);  // no completion callback unless complete
  void Complete();                   // plays the rest at once (callbacks included) and ends
  void Pause();
  void Play();
  void Restart();  // back to the start value and the delay, playing

  // --- state ---
  bool IsActive() const;                           // alive: waiting, playing or paused
  bool IsPlaying() const;                          // alive and not paused
  float Duration(bool includeLoops = true) const;  // without delay; infinite loops count once
  float Elapsed(bool includeLoops = true) const;
  float ElapsedPercentage(bool includeLoops = true) const;
  int CompletedLoops() const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& other) const = default;

 protected:
  friend class TweenManager;
  friend class Sequence;

  TweenCore* Core() const;         // null once freed
  TweenCore* LiveCore() const;     // null once dead
  TweenCore* ControlCore() const;  // null once dead or when nested

  TweenManager* owner = nullptr;
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

template <TweenValue T>
Tween& Tween::From(const T& value) {
  if (auto* tween = dynamic_cast<ValueTween<T>*>(LiveCore())) tween->SetFrom(value);
  return *this;
}

}  // namespace tr
