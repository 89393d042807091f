#pragma once
#include "platform/physics/Collider.h"

namespace tr {

// A sphere around center(); the radius scales with the largest axis of the object's lossy scale.
class SphereCollider : public Collider {
 public:
  float radius() const { return sphereRadius; }
  void SetRadius(float radius);

  void Fields(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool inBody) override;

 private:
  float sphereRadius = 0.5f;
};

}  // namespace tr
