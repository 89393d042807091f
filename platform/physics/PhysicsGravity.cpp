/*
 * Applies its gravity on enabling and the default on disabling; later edits to the field wait for
 * the next enabling.
 */
#include "platform/physics/PhysicsGravity.h"

#include "platform/physics/PhysicsWorld.h"

namespace tr {

void PhysicsGravity::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Instance()) world->SetGravity(gravity);
}

void PhysicsGravity::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Instance())
    world->SetGravity({0.f, PhysicsWorld::DEFAULT_GRAVITY, 0.f});
}

}  // namespace tr
