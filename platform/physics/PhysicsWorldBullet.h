#pragma once
// The Bullet objects behind a PhysicsWorld; internal to the physics module.
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace tr {

namespace bt {
// What a Bullet collision object's user pointer is.
constexpr int KIND_COLLIDER = 1;  // a static or trigger collider
constexpr int KIND_BODY = 2;      // a Rigidbody; its compound's children carry the colliders
}  // namespace bt

// Bullet's pools for contact manifolds and collision algorithms, made up front; past them it
// allocates as it goes. Its default of 4,096 each holds about 4 MB that a range's few bodies and
// shells never use.
inline btDefaultCollisionConstructionInfo CollisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config{CollisionPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape empty;  // the shape of a body without colliders
};

// The pose of from relative to stop (an ancestor, or from itself), built from local values only,
// so that it reads the same however the ancestors above stop move.
glm::mat4 LocalChain(const Transform& from, const Transform& stop);

}  // namespace tr
