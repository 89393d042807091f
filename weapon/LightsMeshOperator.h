#pragma once
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace tenring {

// The light indicators of a range: the meshes of the objects tagged "LightsMesh", each with the
// light that haloes it. The fire-mode controls recolour them when the magazine runs empty or is
// refilled, on every change of the cartridge count, so the search by tag is cached.
class LightsMeshOperator {
 public:
  static constexpr const char* TAG = "LightsMesh";

  // One indicator: its mesh (none when the tagged object has no mesh renderer) and the first
  // light on the mesh's object or below it (may be none). Readers skip the empty ones.
  struct Indicator {
    tr::Ref<tr::MeshRenderer> mesh;
    tr::Ref<tr::Light> light;
  };

  // The cache, rebuilt first when it is empty, or its first mesh was destroyed or is no longer
  // active in the hierarchy (a new range was loaded).
  static const std::vector<Indicator>& Meshes();
  static void FindMeshes();
  // Drops the cache (tests, engine reset).
  static void Clear() { cache.reset(); }

 private:
  static inline std::unique_ptr<std::vector<Indicator>> cache;
};

}  // namespace tenring
