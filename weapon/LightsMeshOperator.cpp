/*
 * Keeps one static list of the active tagged objects, which Meshes hands out by reference and
 * FindMeshes refills in place. A reference kept by a caller therefore sees later rebuilds, and
 * Clear invalidates it.
 */
#include "weapon/LightsMeshOperator.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace tenring {

void LightsMeshOperator::FindMeshes() {
  if (!cache) cache = std::make_unique<std::vector<Indicator>>();
  cache->clear();
  for (tr::Object* o : tr::FindAllWithTag(TAG)) {
    if (!o->activeInHierarchy()) continue;
    Indicator entry;
    if (auto* mesh = o->GetComponent<tr::MeshRenderer>()) {
      entry.mesh = mesh->SelfAs<tr::MeshRenderer>();
      if (auto* light = o->GetComponentInChildren<tr::Light>(true)) entry.light = light->SelfAs<tr::Light>();
    }
    cache->push_back(entry);
  }
}

const std::vector<LightsMeshOperator::Indicator>& LightsMeshOperator::Meshes() {
  if (!cache) FindMeshes();
  const auto stale = [] {
    // An empty list counts as stale, so a search that found nothing is tried again on the next
    // call.
    if (cache->empty()) return true;
    const tr::MeshRenderer* first = cache->front().mesh.Get();
    return !first || !first->object().activeInHierarchy();
  };
  if (stale()) FindMeshes();
  return *cache;
}

}  // namespace tenring
