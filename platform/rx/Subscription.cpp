#include "platform/rx/Subscription.h"

#include "platform/rx/SubscriptionBag.h"

namespace tr::rx {

void Subscription::Dispose() {
  // Move out first: ending the subscription may destroy the object that holds this handle.
  RcPtr<Disposable> t = std::move(target);
  target.Reset();
  if (t) t->Dispose();
}

const Subscription& Subscription::AddTo(SubscriptionBag& bag) const {
  bag.Add(*this);
  return *this;
}

}  // namespace tr::rx
