#pragma once
#include "platform/rx/Disposable.h"

namespace tr::rx {

class SubscriptionBag;

// Handle to a running subscription. Copies share it: disposing any copy ends the subscription.
// Dropping a handle does not end the subscription (fire-and-forget is allowed); tie it to a bag or
// an owner to end it. Dispose() is idempotent and safe from inside any callback, including the
// subscription's own handler: once it returns, the handler is not called again.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(RcPtr<Disposable> target) : target(std::move(target)) {}

  void Dispose();
  // True once ended (disposed, completed, or its source destroyed); an empty handle counts as ended.
  bool IsDisposed() const { return !target || target->IsDisposed(); }

  // Fluent ownership: `value.Subscribe(f).AddTo(bag);`
  const Subscription& AddTo(SubscriptionBag& bag) const;
  // Any owner offering AddSubscription(Subscription) (the engine's components do) ends it with itself.
  template <class Owner>
  requires requires(Owner& owner, const Subscription& s) { owner.AddSubscription(s); }
  const Subscription& AddTo(Owner& owner) const {
    owner.AddSubscription(*this);
    return *this;
  }
  template <class Owner>
  requires requires(Owner& owner, const Subscription& s) { owner.AddSubscription(s); }
  const Subscription& AddTo(Owner* owner) const { return AddTo(*owner); }

 private:
  RcPtr<Disposable> target;
};

}  // namespace tr::rx
