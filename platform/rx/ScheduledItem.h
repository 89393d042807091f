#pragma once
#include <cstdint>

#include "platform/rx/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/SubscriptionChain.h"

namespace tr::rx {

class FrameScheduler;

// One timer or per-frame callback of a subscription, driven by the FrameScheduler. It belongs to
// its subscription's chain: disposing the chain stops it, and FrameScheduler::Clear() ends the chain.
class ScheduledItem : public Disposable {
 public:
  explicit ScheduledItem(SubscriptionChain* chain) : chain(chain) {}

 protected:
  // Called by the scheduler, which holds a reference for the call. May reschedule itself.
  virtual void Fire() = 0;
  void OnDispose() final;

 private:
  friend class FrameScheduler;

  RcPtr<SubscriptionChain> chain;
  std::int64_t lastFiredFrame = -1;  // enforces one firing per frame
  std::uint32_t generation = 0;      // heap entries of older generations are stale
  std::int8_t queue = -1;            // the timer queue while pending
  bool pending = false;
  bool everyFrame = false;
  FramePhase phase = FramePhase::UPDATE;
};

}  // namespace tr::rx
