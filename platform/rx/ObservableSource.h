#pragma once
#include "platform/rx/Observer.h"
#include "platform/rx/SubscriptionChain.h"

namespace tr::rx {

// What an Observable<T> wraps: something that connects an observer. It adds every piece to undo
// on dispose to chain, and may deliver values to observer before returning. When chain has
// ended (possibly during such a delivery) it must not deliver anything more.
template <class T>
class ObservableSource : public RefCounted {
 public:
  virtual void Subscribe(const RcPtr<Observer<T>>& observer, SubscriptionChain& chain) = 0;
};

}  // namespace tr::rx
