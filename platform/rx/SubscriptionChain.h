#pragma once
#include <vector>

#include "platform/rx/Disposable.h"

namespace tr::rx {

// The shared state of one subscription: every piece that must be undone when it ends (its place
// in a subject's list, its scheduled timers). Operators and sources add their pieces while the
// subscription is being built; disposing the chain disposes them all, in the order they were
// added. A piece added to a chain that already ended is disposed at once.
class SubscriptionChain final : public Disposable {
 public:
  // Returns false (and disposes part) when the chain has already ended.
  bool Add(RcPtr<Disposable> part);

 protected:
  void OnDispose() override;

 private:
  RcPtr<Disposable> firstPart;  // most chains have exactly one piece
  std::vector<RcPtr<Disposable>> moreParts;
};

}  // namespace tr::rx
