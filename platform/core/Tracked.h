#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace tr {

// A component type that keeps a list of its live instances, so that look-ups by name (run on
// every shot, say) need not walk the whole scene: `class VButton : public Component,
// public Tracked<VButton>`. Loaded() gives the ones in loaded scenes (inactive ones included,
// templates and destroyed ones left out) in creation order.
template <class T>
class Tracked {
 public:
  static std::vector<T*> Loaded() {
    std::vector<T*> out;
    for (Tracked* entry : Instances())
      if (T* t = static_cast<T*>(entry);
          !t->IsDestroyed() && t->object().scene() && t->object().scene()->isLoaded())
        out.push_back(t);
    return out;
  }

 protected:
  // Kept as the base: the derived object is not built yet here, nor any more in the destructor.
  Tracked() { Instances().push_back(this); }
  ~Tracked() { std::erase(Instances(), this); }
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

 private:
  static std::vector<Tracked*>& Instances() {
    static std::vector<Tracked*> list;
    return list;
  }
};

}  // namespace tr
