#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace tenring {

// Keeps objects across scene loads and refuses a second one of the same name, so that a scene
// loaded again does not bring a second copy of something that must exist once.
class ObjectPersistence {
 public:
  // Every object kept through KeepAcrossLoads; entries whose object was destroyed by other means
  // stay as dead handles, which the duplicate test skips.
  static std::vector<tr::Ref<tr::Object>> keptObjects;

  // Marks go to survive scene loads. With preventCopiesWithSameName, a go whose name a living
  // kept object already carries is not kept: it is deactivated at once, so that none of its later
  // hooks runs, and destroyed at the end of the frame. Returns whether go was kept.
  static bool KeepAcrossLoads(tr::Object& go, bool preventCopiesWithSameName);
  // Destroys go at the end of the frame and forgets it; nothing for nullptr. Its form fits a
  // destroy hook of a lower folder (void (*)(tr::Object*)).
  static void Destroy(tr::Object* go);
};

}  // namespace tenring
