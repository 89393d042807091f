/*
 * Transforms value streams by filtering, mapping, limiting, skipping, pairing, prefixing and
 * dropping repeats. Subscribing runs from the consumer towards the origin: a source typically
 * wraps the observer it receives and subscribes that wrapper to its upstream, and values and
 * completion then travel back down through the wrappers. One SubscriptionChain is passed along the
 * whole line, so disposing it ends the subscription for every stage at once. Operators that finish
 * early complete downstream first and dispose the chain second.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/rx/ObservableSource.h"
#include "platform/rx/Pair.h"

// Operators that need no timing. Each source builds fresh observers per subscription; observers
// count or store before they forward, so a nested notification reaching the same observer while
// it forwards sees consistent state.
namespace tr::rx::detail {

// Default completion path for the observers below: a subclass supplies OnNext and inherits
// OnCompleted. It forwards completion without disposing the chain itself; that is left to the
// LambdaObserver at the end of the line.
template <class In, class Out>
class ForwardingObserver : public Observer<In> {
 public:
  ForwardingObserver(RcPtr<Observer<Out>> down, SubscriptionChain* chain)
      : down(std::move(down)), chain(chain) {}
  void OnCompleted() override {
    // An operator that finished early has already completed downstream and disposed the chain, so
    // this check keeps a later upstream completion from being delivered a second time.
    if (!chain->IsDisposed()) down->OnCompleted();
  }

 protected:
  RcPtr<Observer<Out>> down;
  SubscriptionChain* chain;  // alive for every call, see LambdaObserver
};

// A source built on an upstream source: Subscribe wraps the downstream observer in Obs.
template <class In, class Out>
class OperatorSource : public ObservableSource<Out> {
 public:
  explicit OperatorSource(RcPtr<ObservableSource<In>> upstream) : upstream(std::move(upstream)) {}

 protected:
  RcPtr<ObservableSource<In>> upstream;
};

// Passes on the values for which pred returns true. The source keeps pred as a prototype and
// copies it into each observer, so state held by value inside it is not shared between
// subscriptions.
template <class T, class Pred>
class WhereSource final : public OperatorSource<T, T> {
 public:
  WhereSource(RcPtr<ObservableSource<T>> upstream, Pred pred)
      : OperatorSource<T, T>(std::move(upstream)), pred(std::move(pred)) {}
  void Subscribe(const RcPtr<Observer<T>>& down, SubscriptionChain& chain) override {
    this->upstream->Subscribe(MakeRc<Obs>(down, &chain, pred), chain);
  }

 private:
  class Obs final : public ForwardingObserver<T, T> {
   public:
    Obs(RcPtr<Observer<T>> down, SubscriptionChain* chain, Pred pred)
        : ForwardingObserver<T, T>(std::move(down), chain), pred(std::move(pred)) {}
    void OnNext(const T& value) override {
      // No disposal check is needed before forwarding, because LambdaObserver drops values once
      // the chain has ended; pred itself may still run.
      if (pred(value)) this->down->OnNext(value);
    }

   private:
    Pred pred;
  };
  Pred pred;
};

// Emits fn(value) for each upstream value, copying fn per subscription as WhereSource does with
// pred.
template <class T, class U, class Fn>
class SelectSource final : public OperatorSource<T, U> {
 public:
  SelectSource(RcPtr<ObservableSource<T>> upstream, Fn fn)
      : OperatorSource<T, U>(std::move(upstream)), fn(std::move(fn)) {}
  void Subscribe(const RcPtr<Observer<U>>& down, SubscriptionChain& chain) override {
    this->upstream->Subscribe(MakeRc<Obs>(down, &chain, fn), chain);
  }

 private:
  class Obs final : public ForwardingObserver<T, U> {
   public:
    Obs(RcPtr<Observer<U>> down, SubscriptionChain* chain, Fn fn)
        : ForwardingObserver<T, U>(std::move(down), chain), fn(std::move(fn)) {}
    void OnNext(const T& value) override {
      // The result is held in a local because OnNext takes a reference, which therefore stays
      // valid only while the downstream call runs.
      const U mapped = fn(value);
      this->down->OnNext(mapped);
    }

   private:
    Fn fn;
  };
  Fn fn;
};

// Take(n): the n-th value is followed by completion, and the subscription ends (upstream included).
template <class T>
class TakeSource final : public OperatorSource<T, T> {
 public:
  TakeSource(RcPtr<ObservableSource<T>> upstream, std::int64_t count)
      : OperatorSource<T, T>(std::move(upstream)), count(count) {}
  void Subscribe(const RcPtr<Observer<T>>& down, SubscriptionChain& chain) override {
    // With nothing to take, completion is sent at once and upstream is never subscribed, so it
    // causes no side effects.
    if (count <= 0) {
      RcPtr<Observer<T>> keep = down;
      keep->OnCompleted();
      chain.Dispose();
      return;
    }
    this->upstream->Subscribe(MakeRc<Obs>(down, &chain, count), chain);
  }

 private:
  class Obs final : public ForwardingObserver<T, T> {
   public:
    Obs(RcPtr<Observer<T>> down, SubscriptionChain* chain, std::int64_t count)
        : ForwardingObserver<T, T>(std::move(down), chain), remaining(count) {}
    void OnNext(const T& value) override {
      if (remaining <= 0) return;
      --remaining;  // before forwarding: a nested value arriving meanwhile must not pass
      this->down->OnNext(value);
      // Take(2) with a second value nested inside the first: the outer call leaves 1, the inner
      // one leaves 0, completes and disposes. Back in the outer call remaining is also 0, and the
      // disposed check below prevents a second completion.
      if (remaining == 0) {
        // Completion can release other references to the chain, so a local one holds it until
        // Dispose has been called.
        RcPtr<SubscriptionChain> chain(this->chain);
        if (!chain->IsDisposed()) this->down->OnCompleted();
        // Must follow OnCompleted: LambdaObserver ignores completion on a chain that is already
        // disposed.
        chain->Dispose();
      }
    }

   private:
    std::int64_t remaining;
  };
  std::int64_t count;
};

// TakeWhile(pred): passes values while pred holds; the first that fails completes the stream.
template <class T, class Pred>
class TakeWhileSource final : public OperatorSource<T, T> {
 public:
  TakeWhileSource(RcPtr<ObservableSource<T>> upstream, Pred pred)
      : OperatorSource<T, T>(std::move(upstream)), pred(std::move(pred)) {}
  void Subscribe(const RcPtr<Observer<T>>& down, SubscriptionChain& chain) override {
    this->upstream->Subscribe(MakeRc<Obs>(down, &chain, pred), chain);
  }

 private:
  class Obs final : public ForwardingObserver<T, T> {
   public:
    Obs(RcPtr<Observer<T>> down, SubscriptionChain* chain, Pred pred)
        : ForwardingObserver<T, T>(std::move(down), chain), pred(std::move(pred)) {}
    void OnNext(const T& value) override {
      if (done) return;
      if (pred(value)) {
        this->down->OnNext(value);
        return;
      }
      // Set before completing, so a value arriving from inside the completion handler is dropped
      // without calling pred again. The failing value itself is not forwarded.
      done = true;
      RcPtr<SubscriptionChain> chain(this->chain);
      if (!chain->IsDisposed()) this->down->OnCompleted();
      chain->Dispose();
    }

   private:
    Pred pred;
    bool done = false;
  };
  Pred pred;
};

// Drops the first count values and passes the rest: Skip(2) over 5, 6, 7 emits 7. A count of zero
// or less passes everything, and completion is forwarded even if fewer values arrived.
template <class T>
class SkipSource final : public OperatorSource<T, T> {
 public:
  SkipSource(RcPtr<ObservableSource<T>> upstream, std::int64_t count)
      : OperatorSource<T, T>(std::move(upstream)), count(count) {}
  void Subscribe(const RcPtr<Observer<T>>& down, SubscriptionChain& chain) override {
    this->upstream->Subscribe(MakeRc<Obs>(down, &chain, count), chain);
  }

 private:
  class Obs final : public ForwardingObserver<T, T> {
   public:
    Obs(RcPtr<Observer<T>> down, SubscriptionChain* chain, std::int64_t count)
        : ForwardingObserver<T, T>(std::move(down), chain), remaining(count) {}
    void OnNext(const T& value) override {
      if (remaining > 0) {
        --remaining;
        return;
      }
      this->down->OnNext(value);
    }

   private:
    std::int64_t remaining;
  };
  std::int64_t count;
};

// Pairwise(): from the second value on, emits (previous, current).
template <class T>
class PairwiseSource final : public OperatorSource<T, Pair<T>> {
 public:
  explicit PairwiseSource(RcPtr<ObservableSource<T>> upstream)
      : OperatorSource<T, Pair<T>>(std::move(upstream)) {}
  void Subscribe(const RcPtr<Observer<Pair<T>>>& down, SubscriptionChain& chain) override {
    this->upstream->Subscribe(MakeRc<Obs>(down, &chain), chain);
  }

 private:
  class Obs final : public ForwardingObserver<T, Pair<T>> {
   public:
    using ForwardingObserver<T, Pair<T>>::ForwardingObserver;
    void OnNext(const T& value) override {
      // The first value only fills previous, so a stream of one value emits no pair, just its
      // completion. Values 1, 2, 3 give (1, 2) and (2, 3).
      if (!previous) {
        previous.emplace(value);
        return;
      }
      // Built before previous is overwritten, and as a local so that a nested value cannot change
      // the pair being delivered.
      const Pair<T> pair{*previous, value};
      *previous = value;  // before forwarding, so a nested value pairs with this one
      this->down->OnNext(pair);
    }

   private:
    std::optional<T> previous;
  };
};

// StartWith(v): emits v to the subscriber first, then connects upstream.
template <class T>
class StartWithSource final : public OperatorSource<T, T> {
 public:
  StartWithSource(RcPtr<ObservableSource<T>> upstream, T first)
      : OperatorSource<T, T>(std::move(upstream)), first(std::move(first)) {}
  void Subscribe(const RcPtr<Observer<T>>& down, SubscriptionChain& chain) override {
    // The first value's handler may dispose the subscription, so the observer and the chain are
    // both held here until the checks after it are done.
    RcPtr<Observer<T>> keep = down;
    RcPtr<SubscriptionChain> keepChain(&chain);
    const T value = first;
    keep->OnNext(value);
    // The handler may already have ended the subscription: with StartWith(v) followed by Take(1),
    // v completes the stream and upstream is never connected. Otherwise the downstream observer
    // goes upstream unwrapped, as later values need no change.
    if (!chain.IsDisposed()) this->upstream->Subscribe(keep, chain);
  }

 private:
  T first;
};

// DistinctUntilChanged(): drops a value equal to the one passed before it.
template <class T>
class DistinctUntilChangedSource final : public OperatorSource<T, T> {
 public:
  explicit DistinctUntilChangedSource(RcPtr<ObservableSource<T>> upstream)
      : OperatorSource<T, T>(std::move(upstream)) {}
  void Subscribe(const RcPtr<Observer<T>>& down, SubscriptionChain& chain) override {
    this->upstream->Subscribe(MakeRc<Obs>(down, &chain), chain);
  }

 private:
  class Obs final : public ForwardingObserver<T, T> {
   public:
    using ForwardingObserver<T, T>::ForwardingObserver;
    void OnNext(const T& value) override {
      // Compares only with the last value passed, so 1, 1, 2, 1 emits 1, 2, 1. The first value
      // always passes because last is still empty.
      if (last && *last == value) return;
      // Stored before forwarding, so an equal value nested inside the downstream call is dropped
      // too.
      last = value;
      this->down->OnNext(value);
    }

   private:
    std::optional<T> last;
  };
};

}  // namespace tr::rx::detail
