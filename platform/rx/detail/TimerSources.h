#pragma once
#include <cstdint>
#include <utility>

#include "platform/core/Time.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/rx/ObservableSource.h"

namespace tr::rx::detail {

// Timer(due[, period]) on a clock, or TimerFrame(n[, period]) on a phase's frame count. Emits the
// tick index 0, 1, 2, ... A first due of 0 fires inside Subscribe; every later tick is due
// `period` after the due time of the tick before it (FrameScheduler::NextPeriodicDue). A one-shot
// timer completes after its tick.
class TimerSource final : public ObservableSource<std::int64_t> {
 public:
  TimerSource(double due, double period, bool periodic, TimerQueue queue)
      : due(due), period(period), periodic(periodic), queue(queue) {}

  void Subscribe(const RcPtr<Observer<std::int64_t>>& down, SubscriptionChain& chain) override {
    auto item = MakeRc<Item>(&chain, down, period, periodic, queue);
    if (!chain.Add(item)) return;
    const double now = FrameScheduler::Now(queue);
    if (due <= 0.0) {
      item->due = now;
      FrameScheduler::FireNow(*item);
    } else {
      item->due = now + due;
      FrameScheduler::Get().Schedule(*item, queue, item->due);
    }
  }

 private:
  class Item final : public ScheduledItem {
   public:
    Item(SubscriptionChain* chain, RcPtr<Observer<std::int64_t>> down, double period, bool periodic,
         TimerQueue queue)
        : ScheduledItem(chain), down(std::move(down)), period(period), periodic(periodic), queue(queue) {}

    double due = 0.0;  // of the tick firing or pending

   protected:
    void Fire() override {
      const std::int64_t tick = ticks++;
      down->OnNext(tick);
      if (IsDisposed()) return;
      if (periodic) {
        due = FrameScheduler::NextPeriodicDue(queue, due, period);
        FrameScheduler::Get().Schedule(*this, queue, due);
      } else {
        down->OnCompleted();
      }
    }

   private:
    RcPtr<Observer<std::int64_t>> down;
    double period;
    bool periodic;
    TimerQueue queue;
    std::int64_t ticks = 0;
  };

  double due;
  double period;
  bool periodic;
  TimerQueue queue;
};

// EveryUpdate / EveryAfterUpdate: emits tr::Time::frameCount() once per frame in its phase,
// starting with the next run of that phase.
class EveryFrameSource final : public ObservableSource<std::int64_t> {
 public:
  explicit EveryFrameSource(FramePhase phase) : phase(phase) {}

  void Subscribe(const RcPtr<Observer<std::int64_t>>& down, SubscriptionChain& chain) override {
    auto item = MakeRc<Item>(&chain, down);
    if (chain.Add(item)) FrameScheduler::Get().AddEveryFrame(*item, phase);
  }

 private:
  class Item final : public ScheduledItem {
   public:
    Item(SubscriptionChain* chain, RcPtr<Observer<std::int64_t>> down)
        : ScheduledItem(chain), down(std::move(down)) {}

   protected:
    void Fire() override { down->OnNext(Time::frameCount()); }

   private:
    RcPtr<Observer<std::int64_t>> down;
  };

  FramePhase phase;
};

}  // namespace tr::rx::detail
