#pragma once
#include <cstddef>
#include <vector>

#include "platform/rx/Subscription.h"

namespace tr::rx {

// A group of subscriptions ended together. Clear() ends them and leaves the bag usable; Dispose()
// ends them for good: a subscription added afterwards is ended at once. The destructor disposes.
// Clearing or disposing from inside a handler of one of the bag's own subscriptions is safe.
class SubscriptionBag {
 public:
  SubscriptionBag() = default;
  SubscriptionBag(const SubscriptionBag&) = delete;
  SubscriptionBag& operator=(const SubscriptionBag&) = delete;
  ~SubscriptionBag() { Dispose(); }

  void Add(Subscription subscription);
  void Clear();
  void Dispose();

  bool IsDisposed() const { return disposed; }
  // Subscriptions held that are still running.
  std::size_t Count() const;

 private:
  static constexpr std::size_t FIRST_PRUNE = 16;

  std::vector<Subscription> items;
  std::size_t pruneAt = FIRST_PRUNE;  // ended entries are dropped when the bag grows past this
  bool disposed = false;
};

}  // namespace tr::rx
