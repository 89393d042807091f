#pragma once
#include "platform/rx/RefCounted.h"

namespace tr::rx {

// Receives a stream's values. Each subscription builds its own observers, so an observer serves one
// subscription only; whoever calls it holds it alive for the call.
template <class T>
class Observer : public RefCounted {
 public:
  virtual void OnNext(const T& value) = 0;
  virtual void OnCompleted() = 0;
};

}  // namespace tr::rx
