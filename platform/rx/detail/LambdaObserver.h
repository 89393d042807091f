#pragma once
#include <type_traits>
#include <utility>

#include "platform/rx/Observer.h"
#include "platform/rx/SubscriptionChain.h"

namespace tr::rx::detail {

struct NoCompletion {
  void operator()() const {}
};

// The end of every subscription: calls the user's handlers. A handler may take the value or
// nothing. After completion the subscription ends.
template <class T, class OnNextFn, class OnCompletedFn>
class LambdaObserver final : public Observer<T> {
 public:
  LambdaObserver(SubscriptionChain* chain, OnNextFn onNext, OnCompletedFn onCompleted)
      : chain(chain), onNext(std::move(onNext)), onCompleted(std::move(onCompleted)) {}

  void OnNext(const T& value) override {
    if (chain->IsDisposed()) return;  // the last word on "disposed receives nothing more"
    if constexpr (std::is_invocable_v<OnNextFn&, const T&>) {
      onNext(value);
    } else {
      onNext();
    }
  }

  void OnCompleted() override {
    if (chain->IsDisposed()) return;
    RcPtr<SubscriptionChain> keep(chain);
    onCompleted();
    keep->Dispose();
  }

 private:
  SubscriptionChain* chain;  // alive for every call: the caller's link or timer holds it
  OnNextFn onNext;
  OnCompletedFn onCompleted;
};

}  // namespace tr::rx::detail
