#pragma once
#include "platform/physics/Collider.h"

namespace tr {

// A box of the given size (full edge lengths, local space) around center().
class BoxCollider : public Collider {
 public:
  const glm::vec3& size() const { return boxSize; }
  void SetSize(const glm::vec3& size);

  void Fields(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool inBody) override;

 private:
  glm::vec3 boxSize{1.f};
};

}  // namespace tr
