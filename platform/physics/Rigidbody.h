#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class btRigidBody;
class btCompoundShape;

namespace tr {

class PhysicsWorld;
class Collider;

// How AddForce applies its vector.
enum class ForceMode {
  Force,           // newtons, spread over the next physics step
  Acceleration,    // m/s², over the next step, whatever the mass
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

// A body moved by the physics world. Its shape is made of the solid colliders of its object and
// of its descendants (those not under a nearer body); a body without colliders still falls but
// touches nothing. Units: kilograms, metres, seconds; angular velocity in radians per second,
// world space. The centre of mass is the volume-weighted centre of its colliders.
//
// A dynamic body writes its object's world pose after every step; moving the object from code
// teleports the body (keeping its velocity). A kinematic body does not fall and is not pushed:
// it follows its object, and its velocity reads zero.
//
// The authored fields (mass, drag, angularDrag, useGravity, isKinematic) are read when the body
// enters the world; at run time use the setters. Linear drag slows the body by 1 / (1 + drag × dt)
// per step; angular drag is the fraction of spin lost per second (0 to 1).
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return bodyMass; }
  void SetMass(float mass);  // clamped to at least 1e-4 kg
  // Fraction of the velocity (or angular velocity) lost per second, 0 to 1.
  float drag() const { return linearDrag; }
  void SetDrag(float drag);
  float angularDrag() const { return spinDrag; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return gravityOn; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return kinematic; }
  void SetKinematic(bool on);  // becoming kinematic stops the body

  // Take effect at once and read back at once. Ignored on a kinematic body.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);

  glm::vec3 worldCenterOfMass() const;

  // Ignored on a kinematic body and on one out of the world.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // A push away from centre, along centre → centre of mass, of force × (1 − distance / radius):
  // the full force at the centre, nothing at or beyond the radius. It acts as a continuous force
  // during the next step only. A body whose centre of mass is exactly at centre has no direction
  // to be pushed in and is left alone.
  void AddExplosionForce(float force, const glm::vec3& centre, float radius);

  bool IsInWorld() const { return world != nullptr; }
  // The colliders whose shapes make up this body, in shape order.
  const std::vector<Collider*>& colliders() const { return parts; }

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& f) override;

 private:
  friend class PhysicsWorld;

  void ApplySettings();  // pushes the settings into the world when in it

  float bodyMass = 1.f;
  float linearDrag = 0.f;
  float spinDrag = 0.05f;
  bool gravityOn = true;
  bool kinematic = false;
  glm::vec3 storedVelocity{0.f};  // used while out of the world
  glm::vec3 storedAngularVelocity{0.f};

  // Kept by the world while the body is in it.
  PhysicsWorld* world = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> parts;
  std::vector<glm::mat4> partChains;  // local pose of each part's object relative to ours
  glm::vec3 centerOfMass{0.f};        // in our object's frame, rotated but not scaled
  glm::mat4 syncedMatrix{0.f};
  glm::vec3 builtScale{0.f};
};

}  // namespace tr
