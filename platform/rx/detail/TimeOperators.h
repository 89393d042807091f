#pragma once
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rx/FrameScheduler.h"
#include "platform/rx/detail/Operators.h"

// Operators driven by the FrameScheduler.
namespace tr::rx::detail {

inline TimerQueue QueueOf(Clock clock) {
  return clock == Clock::REAL ? TimerQueue::REAL : TimerQueue::SCALED;
}
inline TimerQueue QueueOf(FramePhase phase) {
  return phase == FramePhase::AFTER_UPDATE ? TimerQueue::AFTER_UPDATE_FRAMES : TimerQueue::UPDATE_FRAMES;
}

// A scheduled item that calls back an observer owning it. The owner holds the item; the item
// refers back without owning (no cycle) and keeps the owner alive while calling it.
template <class Owner>
class OwnedItem final : public ScheduledItem {
 public:
  OwnedItem(SubscriptionChain* chain, Owner* owner) : ScheduledItem(chain), owner(owner) {}
  void Detach() { owner = nullptr; }

 protected:
  void Fire() override {
    if (!owner) return;
    RcPtr<Owner> keep(owner);
    keep->OnTimer();
  }

 private:
  Owner* owner;
};

// Base of the observers that own one scheduled item, added to the chain when built.
template <class Self, class In, class Out>
class TimedObserver : public ForwardingObserver<In, Out> {
 public:
  TimedObserver(RcPtr<Observer<Out>> down, SubscriptionChain* chain)
      : ForwardingObserver<In, Out>(std::move(down), chain) {}
  ~TimedObserver() override {
    if (!item) return;
    item->Detach();
    item->Dispose();
  }
  // Creates the item and adds it to the chain; false when the chain has already ended.
  bool Join() {
    item = MakeRc<OwnedItem<Self>>(this->chain, static_cast<Self*>(this));
    return this->chain->Add(item);
  }

 protected:
  RcPtr<OwnedItem<Self>> item;
};

// Throttle(dueTime): emits the latest value once dueTime has passed with no newer value.
template <class T>
class ThrottleSource final : public OperatorSource<T, T> {
 public:
  ThrottleSource(RcPtr<ObservableSource<T>> upstream, double dueTime, TimerQueue queue)
      : OperatorSource<T, T>(std::move(upstream)), dueTime(dueTime), queue(queue) {}
  void Subscribe(const RcPtr<Observer<T>>& down, SubscriptionChain& chain) override {
    auto obs = MakeRc<Obs>(down, &chain, dueTime, queue);
    if (obs->Join()) this->upstream->Subscribe(obs, chain);
  }

 private:
  class Obs final : public TimedObserver<Obs, T, T> {
   public:
    Obs(RcPtr<Observer<T>> down, SubscriptionChain* chain, double dueTime, TimerQueue queue)
        : TimedObserver<Obs, T, T>(std::move(down), chain), dueTime(dueTime), queue(queue) {}
    void OnNext(const T& value) override {
      if (this->chain->IsDisposed()) return;
      latest = value;
      FrameScheduler::Get().Schedule(*this->item, queue, FrameScheduler::Now(queue) + dueTime);
    }
    void OnTimer() {
      if (!latest) return;
      const T value = std::move(*latest);
      latest.reset();
      this->down->OnNext(value);
    }
    void OnCompleted() override {
      if (this->chain->IsDisposed()) return;
      FrameScheduler::Get().Unschedule(*this->item);
      OnTimer();  // the pending value is not lost
      ForwardingObserver<T, T>::OnCompleted();
    }

   private:
    double dueTime;
    TimerQueue queue;
    std::optional<T> latest;
  };
  double dueTime;
  TimerQueue queue;
};

// ThrottleFirst(window): passes a value, then drops values until window has passed since it.
template <class T>
class ThrottleFirstSource final : public OperatorSource<T, T> {
 public:
  ThrottleFirstSource(RcPtr<ObservableSource<T>> upstream, double window, TimerQueue queue)
      : OperatorSource<T, T>(std::move(upstream)), window(window), queue(queue) {}
  void Subscribe(const RcPtr<Observer<T>>& down, SubscriptionChain& chain) override {
    this->upstream->Subscribe(MakeRc<Obs>(down, &chain, window, queue), chain);
  }

 private:
  class Obs final : public ForwardingObserver<T, T> {
   public:
    Obs(RcPtr<Observer<T>> down, SubscriptionChain* chain, double window, TimerQueue queue)
        : ForwardingObserver<T, T>(std::move(down), chain), window(window), queue(queue) {}
    void OnNext(const T& value) override {
      const double now = FrameScheduler::Now(queue);
      if (gated && now + TOLERANCE < opensAt) return;
      gated = true;
      opensAt = now + window;
      this->down->OnNext(value);
    }

   private:
    static constexpr double TOLERANCE = 1e-6;  // as for timers
    double window;
    TimerQueue queue;
    double opensAt = 0.0;
    bool gated = false;
  };
  double window;
  TimerQueue queue;
};

// Sample(interval): every interval, emits the latest value if one arrived since the last tick.
template <class T>
class SampleSource final : public OperatorSource<T, T> {
 public:
  SampleSource(RcPtr<ObservableSource<T>> upstream, double interval, TimerQueue queue)
      : OperatorSource<T, T>(std::move(upstream)), interval(interval), queue(queue) {}
  void Subscribe(const RcPtr<Observer<T>>& down, SubscriptionChain& chain) override {
    auto obs = MakeRc<Obs>(down, &chain, interval, queue);
    if (!obs->Join()) return;
    obs->Start();
    this->upstream->Subscribe(obs, chain);
  }

 private:
  class Obs final : public TimedObserver<Obs, T, T> {
   public:
    Obs(RcPtr<Observer<T>> down, SubscriptionChain* chain, double interval, TimerQueue queue)
        : TimedObserver<Obs, T, T>(std::move(down), chain), interval(interval), queue(queue) {}
    void Start() {
      due = FrameScheduler::Now(queue) + interval;
      FrameScheduler::Get().Schedule(*this->item, queue, due);
    }
    void OnNext(const T& value) override {
      if (this->chain->IsDisposed()) return;
      latest = value;
    }
    void OnTimer() {
      due = FrameScheduler::NextPeriodicDue(queue, due, interval);
      FrameScheduler::Get().Schedule(*this->item, queue, due);
      Emit();
    }
    void OnCompleted() override {
      if (this->chain->IsDisposed()) return;
      FrameScheduler::Get().Unschedule(*this->item);
      Emit();
      ForwardingObserver<T, T>::OnCompleted();
    }

   private:
    void Emit() {
      if (!latest) return;
      const T value = std::move(*latest);
      latest.reset();
      this->down->OnNext(value);
    }
    double interval;
    TimerQueue queue;
    double due = 0.0;  // of the pending tick
    std::optional<T> latest;
  };
  double interval;
  TimerQueue queue;
};

// Delay(d) in seconds of a clock, or DelayFrame(n) in frames of a phase: every value (and the
// completion) is re-emitted d later, in order; values due in the same run all go out in it.
template <class T>
class DelaySource final : public OperatorSource<T, T> {
 public:
  DelaySource(RcPtr<ObservableSource<T>> upstream, double delay, TimerQueue queue)
      : OperatorSource<T, T>(std::move(upstream)), delay(delay), queue(queue) {}
  void Subscribe(const RcPtr<Observer<T>>& down, SubscriptionChain& chain) override {
    auto obs = MakeRc<Obs>(down, &chain, delay, queue);
    if (obs->Join()) this->upstream->Subscribe(obs, chain);
  }

 private:
  class Obs final : public TimedObserver<Obs, T, T> {
   public:
    Obs(RcPtr<Observer<T>> down, SubscriptionChain* chain, double delay, TimerQueue queue)
        : TimedObserver<Obs, T, T>(std::move(down), chain), delay(delay), queue(queue) {}
    void OnNext(const T& value) override {
      if (this->chain->IsDisposed() || completing) return;
      const double due = FrameScheduler::Now(queue) + delay;
      const bool wasEmpty = head == waiting.size();
      waiting.push_back(Waiting{due, value});
      if (wasEmpty) FrameScheduler::Get().Schedule(*this->item, queue, due);
    }
    void OnTimer() {
      const double limit = FrameScheduler::Now(queue) + TOLERANCE;
      RcPtr<SubscriptionChain> chain(this->chain);
      while (head < waiting.size() && waiting[head].due <= limit) {
        const T value = std::move(waiting[head].value);
        ++head;
        this->down->OnNext(value);
        if (chain->IsDisposed()) return;
      }
      if (head < waiting.size()) {
        FrameScheduler::Get().Schedule(*this->item, queue, waiting[head].due);
        if (head * 2 > waiting.size()) {
          waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(head));
          head = 0;
        }
        return;
      }
      waiting.clear();
      head = 0;
      if (completing) ForwardingObserver<T, T>::OnCompleted();
    }
    void OnCompleted() override {
      if (this->chain->IsDisposed() || completing) return;
      completing = true;
      if (head == waiting.size()) ForwardingObserver<T, T>::OnCompleted();
    }

   private:
    static constexpr double TOLERANCE = 1e-6;
    struct Waiting {
      double due;
      T value;
    };
    double delay;
    TimerQueue queue;
    std::vector<Waiting> waiting;  // a queue: entries before head are already sent
    std::size_t head = 0;
    bool completing = false;
  };
  double delay;
  TimerQueue queue;
};

}  // namespace tr::rx::detail
