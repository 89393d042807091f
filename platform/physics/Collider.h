#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace tr {

class PhysicsWorld;
class Rigidbody;

// Base of every collider. A collider is in the physics world while it is enabled, its object is
// active in the hierarchy and a PhysicsWorld exists; out of the world it takes no contacts and no
// ray hits it. In the world it follows its object's pose and lossy scale (checked before every
// physics step and ray cast).
//
// A solid collider belongs to the nearest Rigidbody in the world at or above its object and is
// part of that body's shape; without one it is static. A trigger never joins a body: it stays a
// separate object that takes no contacts (rays still hit it unless told not to).
//
// The authored fields are read when the collider enters the world. At run time use the setters:
// they re-enter the collider so that the change takes effect at once.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return trigger; }
  void SetTrigger(bool on);
  // Offset of the shape in the object's local space (scaled with the object).
  const glm::vec3& center() const { return localCenter; }
  void SetCenter(const glm::vec3& center);

  // The body whose shape this collider is part of; nullptr when static, a trigger or out of the world.
  Rigidbody* attachedRigidbody() const { return body; }
  bool IsInWorld() const { return world != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& f) override;

 protected:
  // The shape at the given lossy scale, centred on the collider's origin (center() is applied by
  // the world). inBody: the shape becomes part of a rigid body. nullptr when the authored data
  // describe no usable shape; the implementation logs why, naming the object.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool inBody) = 0;
  // Takes the collider out of the world and back in, so that changed fields apply.
  void Refresh();

 private:
  friend class PhysicsWorld;

  bool trigger = false;
  glm::vec3 localCenter{0.f};

  // Kept by the world while the collider is in it.
  PhysicsWorld* world = nullptr;
  Rigidbody* body = nullptr;  // its shape is a child of this body's compound
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> staticObject;  // when not part of a body
  size_t placedSlot = 0;                            // its entry in the world's packed list
  glm::vec3 builtScale{0.f};
  bool builtInBody = false;
  bool shapeTried = false;  // built (or failed) for builtScale and builtInBody
};

}  // namespace tr
