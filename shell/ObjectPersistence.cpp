#include "shell/ObjectPersistence.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace tenring {

std::vector<tr::Ref<tr::Object>> ObjectPersistence::keptObjects;

bool ObjectPersistence::KeepAcrossLoads(tr::Object& go, bool preventCopiesWithSameName) {
  if (preventCopiesWithSameName) {
    const bool duplicate = std::any_of(
        keptObjects.begin(), keptObjects.end(),
        [&](const tr::Ref<tr::Object>& k) { return k && k.Get() != &go && k->name() == go.name(); });
    if (duplicate) {
      // Destroying from inside the copy's own creation hook would pull its tree away under the
      // components still being created; deactivated, none of them is enabled or started.
      go.SetActive(false);
      tr::Engine::Get().Destroy(&go);
      return false;
    }
  }
  tr::Engine::Get().KeepAcrossLoads(&go);
  const bool held = std::any_of(keptObjects.begin(), keptObjects.end(),
                                [&](const tr::Ref<tr::Object>& k) { return k.Get() == &go; });
  if (!held) keptObjects.push_back(go.Self());
  return true;
}

void ObjectPersistence::Destroy(tr::Object* go) {
  if (!go) return;
  std::erase_if(keptObjects, [&](const tr::Ref<tr::Object>& k) { return !k || k.Get() == go; });
  tr::Engine::Get().Destroy(go);
}

}  // namespace tenring
