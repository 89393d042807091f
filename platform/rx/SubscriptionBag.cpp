#include "platform/rx/SubscriptionBag.h"

#include <algorithm>

namespace tr::rx {

void SubscriptionBag::Add(Subscription subscription) {
  if (disposed) {
    subscription.Dispose();
    return;
  }
  if (subscription.IsDisposed()) return;
  // Bags that collect many one-shot subscriptions would otherwise grow without end.
  if (items.size() >= pruneAt) {
    std::erase_if(items, [](const Subscription& s) { return s.IsDisposed(); });
    pruneAt = std::max(FIRST_PRUNE, items.size() * 2);
  }
  items.push_back(std::move(subscription));
}

void SubscriptionBag::Clear() {
  // Take the list first: a disposal may add to the bag, clear it again or destroy its owner.
  std::vector<Subscription> old = std::move(items);
  items.clear();
  pruneAt = FIRST_PRUNE;
  for (auto& s : old) s.Dispose();
}

void SubscriptionBag::Dispose() {
  disposed = true;
  Clear();
}

std::size_t SubscriptionBag::Count() const {
  return static_cast<std::size_t>(
      std::count_if(items.begin(), items.end(), [](const Subscription& s) { return !s.IsDisposed(); }));
}

}  // namespace tr::rx
