#pragma once
#include "platform/rx/RefCounted.h"

namespace tr::rx {

// Something that can be ended once. Dispose() is idempotent; OnDispose runs on the first call.
// Whoever calls Dispose() holds a reference, so OnDispose may drop the last other one.
class Disposable : public RefCounted {
 public:
  void Dispose() {
    if (disposed) return;
    disposed = true;
    OnDispose();
  }
  bool IsDisposed() const { return disposed; }

 protected:
  virtual void OnDispose() {}

 private:
  bool disposed = false;
};

}  // namespace tr::rx
