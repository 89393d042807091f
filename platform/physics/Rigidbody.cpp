/*
 * Keeps a body's settings and velocity and passes them on to Bullet while a PhysicsWorld holds it.
 * OnEnable hands the body to the world and OnDisable takes it out; the world pointer decides which
 * side a call talks to. With it set, velocities are read from and written to the Bullet body;
 * without it, the stored copies stand in and forces are dropped. Setters store the new value
 * first, then ApplySettings has the world read it back from this object.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace tr {
namespace {
constexpr float MIN_MASS = 1e-4f;

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // The world walks raw pointers to its bodies, so a destroyed one must leave that list first.
  if (world) world->RemoveBody(*this);
}

void Rigidbody::SetMass(float m) {
  // Written as a negated comparison so that NaN, which fails every comparison, is replaced by the
  // minimum too.
  if (!(m >= MIN_MASS)) {
    LogWarning("Rigidbody on '" + object().name() + "': mass " + std::to_string(m) + " is too small; using " +
               std::to_string(MIN_MASS));
    m = MIN_MASS;
  }
  if (bodyMass == m) return;
  bodyMass = m;
  ApplySettings();
}

void Rigidbody::SetDrag(float d) {
  if (linearDrag == d) return;
  linearDrag = d;
  ApplySettings();
}

void Rigidbody::SetAngularDrag(float d) {
  if (spinDrag == d) return;
  spinDrag = d;
  ApplySettings();
}

void Rigidbody::SetUseGravity(bool on) {
  if (gravityOn == on) return;
  gravityOn = on;
  ApplySettings();
}

void Rigidbody::SetKinematic(bool on) {
  if (kinematic == on) return;
  kinematic = on;
  // Out of the world velocity() reads these, so an old speed would otherwise reappear once the
  // body is dynamic again.
  if (on) storedVelocity = storedAngularVelocity = glm::vec3(0.f);
  ApplySettings();
}

void Rigidbody::ApplySettings() {
  if (world) world->ApplyBodySettings(*this);
}

glm::vec3 Rigidbody::velocity() const {
  if (kinematic) return glm::vec3(0.f);
  return world ? bt::ToGlm(body->getLinearVelocity()) : storedVelocity;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (kinematic || !Finite(v)) return;
  storedVelocity = v;
  if (world) {
    body->setLinearVelocity(bt::ToBt(v));
    // Bullet puts resting bodies to sleep and does not move them; waking the body lets the new
    // velocity take effect.
    body->activate(true);
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (kinematic) return glm::vec3(0.f);
  return world ? bt::ToGlm(body->getAngularVelocity()) : storedAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (kinematic || !Finite(w)) return;
  storedAngularVelocity = w;
  if (world) {
    body->setAngularVelocity(bt::ToBt(w));
    body->activate(true);
  }
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (world) return bt::ToGlm(body->getCenterOfMassPosition());
  return transform().position() + transform().rotation() * centerOfMass;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!world || kinematic || !Finite(force)) return;
  const btVector3 f = bt::ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides a force by the mass, so multiplying first cancels it: 3 m/s² on 2 kg is a
      // force of 6, and 6 / 2 gives 3 again.
      body->applyCentralForce(f * bodyMass);
      break;
    case ForceMode::Impulse:
      body->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body->setLinearVelocity(body->getLinearVelocity() + f);
      break;
  }
  body->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& centre, float radius) {
  if (!world || kinematic || !std::isfinite(force) || !Finite(centre) || !(radius > 0.f)) return;
  world->SyncBody(*this);  // the centre of mass must be where the object is now
  glm::vec3 away = worldCenterOfMass() - centre;
  float distance = glm::length(away);
  if (distance >= radius || distance < 1e-6f) return;
  // With force 100, radius 4 and distance 1 the push is 100 × (1 − 0.25) = 75. The distance check
  // above keeps the division away from zero.
  AddForce(away / distance * (force * (1.f - distance / radius)), ForceMode::Force);
}

void Rigidbody::OnEnable() {
  if (auto* w = PhysicsWorld::Instance()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world) world->RemoveBody(*this);
}

void Rigidbody::Fields(FieldVisitor& f) {
  f("mass", bodyMass);
  f("drag", linearDrag);
  f("angularDrag", spinDrag);
  f("useGravity", gravityOn);
  f("isKinematic", kinematic);
}

}  // namespace tr
