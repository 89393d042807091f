#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"

namespace tr {

Collider::Collider() = default;

Collider::~Collider() {
  // A component freed without its OnDisable (a staged tree dropped by a loader) must not leave
  // Bullet pointing at it.
  if (world) world->RemoveCollider(*this);
}

void Collider::SetTrigger(bool on) {
  if (trigger == on) return;
  trigger = on;
  Refresh();
}

void Collider::SetCenter(const glm::vec3& c) {
  if (localCenter == c) return;
  localCenter = c;
  Refresh();
}

void Collider::OnEnable() {
  if (auto* w = PhysicsWorld::Instance()) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world) world->RemoveCollider(*this);
}

void Collider::Fields(FieldVisitor& f) {
  f("isTrigger", trigger);
  f("center", localCenter);
}

void Collider::Refresh() {
  if (!world) return;
  PhysicsWorld* w = world;
  w->RemoveCollider(*this);
  w->AddCollider(*this);
}

}  // namespace tr
