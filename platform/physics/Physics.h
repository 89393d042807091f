#pragma once
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/RaycastHit.h"

namespace tr {

// Scene queries against the running PhysicsWorld, for game code. Without a world they find nothing.
//
// A ray starts at origin and runs along direction (any length but zero) for maxDistance world
// units; INFINITY means unlimited. A box or sphere collider containing the origin is not hit. Rays
// never see disabled colliders or inactive objects; triggers are seen unless triggers is Ignore.
// A zero or non-finite direction, a non-finite origin, or a maxDistance that is not above 0 finds
// nothing.
class Physics {
 public:
  // The nearest hit.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit) {
    return Raycast(origin, direction, INFINITY, hit);
  }
  // Every collider the ray crosses, once each, nearest first.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = INFINITY,
                                            QueryTriggers triggers = QueryTriggers::Collide);
  static void SyncTransforms();
};

}  // namespace tr
