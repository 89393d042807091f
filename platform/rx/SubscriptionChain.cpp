#include "platform/rx/SubscriptionChain.h"

namespace tr::rx {

bool SubscriptionChain::Add(RcPtr<Disposable> part) {
  if (IsDisposed()) {
    part->Dispose();
    return false;
  }
  if (!firstPart) {
    firstPart = std::move(part);
  } else {
    moreParts.push_back(std::move(part));
  }
  return true;
}

void SubscriptionChain::OnDispose() {
  // The parts hold references back to us; releasing them may end our life, so keep it to the end.
  RcPtr<SubscriptionChain> keep(this);
  RcPtr<Disposable> first = std::move(firstPart);
  std::vector<RcPtr<Disposable>> more = std::move(moreParts);
  moreParts.clear();
  if (first) first->Dispose();
  for (auto& part : more) part->Dispose();
}

}  // namespace tr::rx
