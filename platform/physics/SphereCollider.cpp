/*
 * Holds a radius, calls Refresh when it changes, and builds the Bullet sphere from it.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace tr {

void SphereCollider::SetRadius(float radius) {
  if (sphereRadius == radius) return;
  sphereRadius = radius;
  Refresh();
}

void SphereCollider::Fields(FieldVisitor& f) {
  Collider::Fields(f);
  f("radius", sphereRadius);
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale, bool) {
  // Mirrored axes count by size: scale (1, -3, 2) gives 3, so radius 0.5 becomes 1.5.
  float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  return std::make_unique<btSphereShape>(std::max(std::abs(sphereRadius) * s, 1e-4f));
}

}  // namespace tr
