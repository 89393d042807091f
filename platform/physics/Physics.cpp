/*
 * Forwards scene queries to the current PhysicsWorld and resolves a hit's object, transform and
 * body through its collider handle. Each accessor looks the collider up again, so it answers for
 * the present and not for the moment of the cast.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace tr {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      QueryTriggers triggers) {
  auto* world = PhysicsWorld::Instance();
  // Without a world this returns false and leaves hit untouched.
  return world && world->Raycast(origin, direction, maxDistance, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, QueryTriggers triggers) {
  auto* world = PhysicsWorld::Instance();
  return world ? world->RaycastAll(origin, direction, maxDistance, triggers) : std::vector<RaycastHit>{};
}

void Physics::SyncTransforms() {
  if (auto* world = PhysicsWorld::Instance()) world->SyncTransforms();
}

Object* RaycastHit::object() const {
  Collider* c = collider.Get();
  return c ? &c->object() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.Get();
  return c ? &c->transform() : nullptr;
}

// Null also for a live collider that is static, a trigger or out of the world.
Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.Get();
  return c ? c->attachedRigidbody() : nullptr;
}

}  // namespace tr
