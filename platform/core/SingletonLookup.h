#pragma once
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"

namespace tr {

// The look-up behind every static Instance: the cached component while it lives, else the first
// one on an active object of the loaded scenes, which is cached. Nothing is created. T keeps a
// list of its instances (Tracked), so a scene without one costs no walk of the scene. A cached
// component that was destroyed (its scene unloaded) reads as absent, so nothing dangles.
template <class T>
T* FindInstance(Ref<T>& cache) {
  if (cache) return cache.Get();
  for (T* t : T::Loaded())
    if (t->object().activeInHierarchy()) {
      cache = t->template SelfAs<T>();
      return t;
    }
  return nullptr;
}

}  // namespace tr
