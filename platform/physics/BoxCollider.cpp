#include "platform/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"

namespace tr {

void BoxCollider::SetSize(const glm::vec3& size) {
  if (boxSize == size) return;
  boxSize = size;
  Refresh();
}

void BoxCollider::Fields(FieldVisitor& f) {
  Collider::Fields(f);
  f("size", boxSize);
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale, bool) {
  // A flat box (a wall of zero thickness) stays hittable with a sliver of depth.
  constexpr float MIN_HALF = 1e-4f;
  glm::vec3 half = glm::max(glm::abs(boxSize * scale) * 0.5f, glm::vec3(MIN_HALF));
  return std::make_unique<btBoxShape>(bt::ToBt(half));
}

}  // namespace tr
