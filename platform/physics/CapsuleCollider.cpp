/*
 * Turns a radius, full height and axis into a Bullet capsule; a setter that changes a value
 * re-enters a collider already in the world, which builds the shape anew.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace tr {

void CapsuleCollider::SetRadius(float radius) {
  if (capsuleRadius == radius) return;
  capsuleRadius = radius;
  Refresh();
}

void CapsuleCollider::SetHeight(float height) {
  if (capsuleHeight == height) return;
  capsuleHeight = height;
  Refresh();
}

void CapsuleCollider::SetDirection(int direction) {
  if (axis == direction) return;
  axis = direction;
  Refresh();
}

void CapsuleCollider::Fields(FieldVisitor& f) {
  Collider::Fields(f);
  f("radius", capsuleRadius);
  f("height", capsuleHeight);
  f("direction", axis);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale, bool) {
  int a = axis;
  if (a < 0 || a > 2) {
    LogWarning("CapsuleCollider on '" + object().name() + "': direction " + std::to_string(axis) +
               " is not 0 (X), 1 (Y) or 2 (Z); using Y");
    a = 1;
  }
  glm::vec3 s = glm::abs(scale);
  // Modulo 3 picks the other two axes: a = 2 gives 0 and 1.
  float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  float r = std::max(std::abs(capsuleRadius) * across, 1e-4f);
  // Bullet's capsule height leaves out the caps, so two radii come off: radius 0.5 and height 2 at
  // scale 1 leave 1, while height 0.8 clamps to 0, a sphere.
  float straight = std::max(std::abs(capsuleHeight) * s[a] - 2.f * r, 0.f);
  switch (a) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, straight);
    default:
      return std::make_unique<btCapsuleShape>(r, straight);
  }
}

}  // namespace tr
