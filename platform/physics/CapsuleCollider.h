#pragma once
#include "platform/physics/Collider.h"

namespace tr {

// A capsule around center() along a local axis (direction 0 = X, 1 = Y, 2 = Z). height is the
// full length including both caps; a height below twice the radius gives a sphere. The height
// scales with the axis's scale, the radius with the larger of the other two.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return capsuleRadius; }
  void SetRadius(float radius);
  float height() const { return capsuleHeight; }
  void SetHeight(float height);
  int direction() const { return axis; }
  void SetDirection(int direction);  // 0, 1 or 2

  void Fields(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool inBody) override;

 private:
  float capsuleRadius = 0.5f;
  float capsuleHeight = 2.f;
  int axis = 1;
};

}  // namespace tr
