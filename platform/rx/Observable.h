#pragma once
#include <cassert>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/rx/Clock.h"
#include "platform/rx/ObservableSource.h"
#include "platform/rx/Pair.h"
#include "platform/rx/Subscription.h"
#include "platform/rx/detail/LambdaObserver.h"
#include "platform/rx/detail/Operators.h"
#include "platform/rx/detail/TimeOperators.h"

namespace tr::rx {

// A stream of T. Cheap to copy (one reference); every Subscribe builds an independent subscription.
// Handlers may take `const T&` or nothing. Times are in seconds of the given clock, scaled by
// default; frame counts run in the given phase, UPDATE (the timer phase) by default.
//
//   coins.Pairwise().Where([](const Pair<int>& p) { return p.current > p.previous; })
//       .Subscribe([](const Pair<int>& p) { ... }).AddTo(bag);
template <class T>
class Observable {
 public:
  using ValueType = T;

  Observable() = default;
  explicit Observable(RcPtr<ObservableSource<T>> source) : source(std::move(source)) {}

  template <class OnNextFn>
  Subscription Subscribe(OnNextFn&& onNext) const {
    return Subscribe(std::forward<OnNextFn>(onNext), detail::NoCompletion{});
  }
  template <class OnNextFn, class OnCompletedFn>
  Subscription Subscribe(OnNextFn&& onNext, OnCompletedFn&& onCompleted) const {
    using Next = std::decay_t<OnNextFn>;
    using Done = std::decay_t<OnCompletedFn>;
    static_assert(std::is_invocable_v<Next&, const T&> || std::is_invocable_v<Next&>,
                  "a handler takes the value (const T&) or nothing");
    static_assert(std::is_invocable_v<Done&>, "a completion handler takes nothing");
    assert(source && "Subscribe on an empty Observable");
    if (!source) return Subscription();
    RcPtr<ObservableSource<T>> keep = source;  // a handler may destroy the owner of this Observable
    auto chain = MakeRc<SubscriptionChain>();
    auto observer = MakeRc<detail::LambdaObserver<T, Next, Done>>(chain.Get(), std::forward<OnNextFn>(onNext),
                                                                  std::forward<OnCompletedFn>(onCompleted));
    keep->Subscribe(observer, *chain);
    return Subscription(chain);
  }

  // Values for which pred(value) is true.
  template <class Pred>
  Observable Where(Pred pred) const {
    return Make<detail::WhereSource<T, std::decay_t<Pred>>>(std::move(pred));
  }
  // fn(value) for each value.
  template <class Fn, class U = std::decay_t<std::invoke_result_t<Fn&, const T&>>>
  Observable<U> Select(Fn fn) const {
    return Observable<U>(
        RcPtr<ObservableSource<U>>(new detail::SelectSource<T, U, std::decay_t<Fn>>(source, std::move(fn))));
  }
  // The first count values, then completion; the subscription (upstream too) ends with it.
  Observable Take(std::int64_t count) const { return Make<detail::TakeSource<T>>(count); }
  Observable First() const { return Take(1); }
  // Values while pred holds; the first failing value completes the stream.
  template <class Pred>
  Observable TakeWhile(Pred pred) const {
    return Make<detail::TakeWhileSource<T, std::decay_t<Pred>>>(std::move(pred));
  }
  // All values but the first count (a reactive value's current one is the first).
  Observable Skip(std::int64_t count) const { return Make<detail::SkipSource<T>>(count); }
  // (previous, current) for every value after the first.
  Observable<Pair<T>> Pairwise() const {
    return Observable<Pair<T>>(RcPtr<ObservableSource<Pair<T>>>(new detail::PairwiseSource<T>(source)));
  }
  // first, then the stream's values.
  Observable StartWith(T first) const { return Make<detail::StartWithSource<T>>(std::move(first)); }
  Observable DistinctUntilChanged() const { return Make<detail::DistinctUntilChangedSource<T>>(); }

  // Debounce: the latest value, once dueTime has passed with no newer value (checked in the timer
  // phase). Completion first sends a pending value.
  Observable Throttle(double dueTime, Clock clock = Clock::SCALED) const {
    return Make<detail::ThrottleSource<T>>(dueTime, detail::QueueOf(clock));
  }
  // A value passes; the following ones are dropped until window has passed since it.
  Observable ThrottleFirst(double window, Clock clock = Clock::SCALED) const {
    return Make<detail::ThrottleFirstSource<T>>(window, detail::QueueOf(clock));
  }
  // Every interval (counted from subscription, then from each tick) the latest value, if a new one
  // arrived since the tick before.
  Observable Sample(double interval, Clock clock = Clock::SCALED) const {
    return Make<detail::SampleSource<T>>(interval, detail::QueueOf(clock));
  }
  // Every value delay seconds later, in the timer phase.
  Observable Delay(double delay, Clock clock = Clock::SCALED) const {
    return Make<detail::DelaySource<T>>(delay, detail::QueueOf(clock));
  }
  // Every value frames frames later, in phase: a value arriving in frame f goes out in the run of
  // phase in frame f + frames. frames <= 0 passes values straight through.
  Observable DelayFrame(int frames, FramePhase phase = FramePhase::UPDATE) const {
    if (frames <= 0) return *this;
    return Make<detail::DelaySource<T>>(static_cast<double>(frames), detail::QueueOf(phase));
  }

  const RcPtr<ObservableSource<T>>& Source() const { return source; }
  explicit operator bool() const { return static_cast<bool>(source); }

 private:
  template <class Src, class... Args>
  Observable Make(Args&&... args) const {
    assert(source && "operator on an empty Observable");
    return Observable(RcPtr<ObservableSource<T>>(new Src(source, std::forward<Args>(args)...)));
  }

  RcPtr<ObservableSource<T>> source;
};

}  // namespace tr::rx
