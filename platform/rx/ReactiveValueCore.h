#pragma once
#include <utility>

#include "platform/rx/SubjectCore.h"

namespace tr::rx {

// The shared part of a ReactiveValue: its value and its subscribers. A subscriber is put on the
// list before it receives the current value, so a write made while that first delivery runs
// reaches it too and it never ends up holding a stale value.
template <class T>
class ReactiveValueCore final : public SubjectCore<T> {
 public:
  explicit ReactiveValueCore(T initial) : value(std::move(initial)) {}

  void Subscribe(const RcPtr<Observer<T>>& observer, SubscriptionChain& chain) override {
    if (this->IsCompleted()) {
      SubjectCore<T>::Subscribe(observer, chain);
      return;
    }
    if (!this->Attach(observer, chain)) return;
    RcPtr<ReactiveValueCore> keep(this);
    RcPtr<Observer<T>> keepObserver = observer;
    typename SubjectCore<T>::DepthGuard guard(*this);
    const T current = value;  // a handler may write the value while it reads this one
    keepObserver->OnNext(current);
  }

  T value;
};

}  // namespace tr::rx
