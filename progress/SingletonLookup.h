#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace tenring {

// The look-up behind every static Instance: the cached component while it lives, else the first
// one on an active object of the loaded scenes, which is cached. Nothing is created.
template <class T>
T* FindInstance(tr::Ref<T>& cache) {
  if (cache) return cache.Get();
  T* found = tr::FindFirst<T>();
  cache = found ? found->template SelfAs<T>() : tr::Ref<T>();
  return found;
}

}  // namespace tenring
