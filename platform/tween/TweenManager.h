#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/ValueTween.h"

namespace tr {

// Creates, owns and updates every tween and sequence. The engine calls Update once per frame in
// the tween phase; tweens made before that phase move in the same frame, tweens made by a tween
// callback during it move from the next frame on.
//
// Start values are read when a tween starts: at its first update after the delay (or at creation
// for a zero duration, which writes its end value at once; its callbacks fire in the next update).
//
// Callbacks may create, kill or complete any tween, the running one included. Killed tweens are
// freed at the end of the next Update, so a handle never dangles: it simply reads as inactive.
class TweenManager {
 public:
  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  // The engine's manager. Handles made by another manager must not outlive it.
  static TweenManager& Get();

  // Moves getter's value to end over duration seconds (0 or less: at once).
  template <TweenValue T>
  Tween To(std::type_identity_t<std::function<T()>> getter,
           std::type_identity_t<std::function<void(T)>> setter, const T& end, float duration,
           std::shared_ptr<LifeToken> target = {}) {
    return Create<T>(std::move(getter), std::move(setter), end, duration, std::move(target), false);
  }

  // Adds change to the value over duration, frame share by frame share, so several moves of the
  // same value add up ("blendable"). The getter is read every frame.
  template <TweenValue T>
  Tween By(std::type_identity_t<std::function<T()>> getter,
           std::type_identity_t<std::function<void(T)>> setter, const T& change, float duration,
           std::shared_ptr<LifeToken> target = {}) {
    return Create<T>(std::move(getter), std::move(setter), change, duration, std::move(target), true);
  }

  Sequence CreateSequence();

  // scaledDelta drives ordinary tweens, unscaledDelta the ones set to real time.
  void Update(float scaledDelta, float unscaledDelta);
  // The same with this frame's deltas from the engine clock.
  void Update() { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }
  // Drops every tween without running callbacks (shutdown, test reset).
  void Clear();

  // Top-level tweens and sequences still alive (nested ones are counted in their sequence).
  std::size_t ActiveCount() const;

 private:
  friend class Tween;
  friend class Sequence;
  friend class TweenCore;

  // Held while a callback runs: nothing is freed under it, even by Clear().
  struct Busy {
    explicit Busy(TweenManager& manager) : owner(manager) { ++owner.busy; }
    ~Busy() { --owner.busy; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    TweenManager& owner;
  };

  struct Slot {
    std::unique_ptr<TweenCore> core;
    std::uint32_t generation = 1;
  };

  template <TweenValue T>
  Tween Create(std::function<T()> getter, std::function<void(T)> setter, const T& value, float duration,
               std::shared_ptr<LifeToken> target, bool blendable) {
    auto core = std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), value, duration);
    core->target = std::move(target);
    core->blendable = blendable;
    core->relative = blendable;
    Tween handle = Register(std::move(core));
    if (duration <= 0.f) Resolve(handle.slot, handle.generation)->ApplyInstant();
    return handle;
  }

  Tween Register(std::unique_ptr<TweenCore> core);
  TweenCore* Resolve(std::uint32_t slot, std::uint32_t generation) const;
  void Retire(TweenCore* core);
  void Collect();
  void Release(TweenCore* core);

  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::vector<TweenCore*> active;     // top level, in creation order
  std::vector<TweenCore*> graveyard;  // dead top-level cores waiting to be freed
  bool updating = false;
  int busy = 0;
};

// Shorthands on the engine's manager.
template <TweenValue T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
         const T& end, float duration, std::shared_ptr<LifeToken> target = {}) {
  return TweenManager::Get().To<T>(std::move(getter), std::move(setter), end, duration, std::move(target));
}

template <TweenValue T>
Tween By(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
         const T& change, float duration, std::shared_ptr<LifeToken> target = {}) {
  return TweenManager::Get().By<T>(std::move(getter), std::move(setter), change, duration, std::move(target));
}

inline Sequence CreateSequence() {
  return TweenManager::Get().CreateSequence();
}

}  // namespace tr
