#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Object.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldBullet.h"
#include "platform/physics/Rigidbody.h"

namespace tr {
namespace {
PhysicsWorld* current = nullptr;

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

PhysicsWorld::PhysicsWorld() : bullet(std::make_unique<Bullet>()) {
  assert(!current && "one PhysicsWorld at a time");
  current = this;
  bullet->world.setGravity(btVector3(0.f, DEFAULT_GRAVITY, 0.f));
  // Static colliders get their bounds updated when they move, not every step.
  bullet->world.setForceUpdateAllAabbs(false);
  if (!Engine::Exists()) return;
  engine = &Engine::Get();
  engine->AddSystem(this);
  // Take in what was enabled before the world existed: bodies first, so colliders find them.
  for (auto* b : FindAll<Rigidbody>())
    if (b->enabled()) AddBody(*b);
  for (auto* c : FindAll<Collider>())
    if (c->enabled()) AddCollider(*c);
}

PhysicsWorld::~PhysicsWorld() {
  if (engine && Engine::Exists() && &Engine::Get() == engine) engine->RemoveSystem(this);
  DetachAll();
  if (current == this) current = nullptr;
}

PhysicsWorld* PhysicsWorld::Instance() {
  return current;
}

void PhysicsWorld::Shutdown() {
  // The engine is going: what it destroys next must find nothing of ours to undo.
  DetachAll();
  engine = nullptr;
  if (current == this) current = nullptr;
}

glm::vec3 PhysicsWorld::gravity() const {
  return bt::ToGlm(bullet->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  bullet->world.setGravity(bt::ToBt(g));
  // Bullet only tells awake bodies; a kinematic or gravity-free body keeps its own setting.
  for (auto* b : bodies)
    if (!b->kinematic && b->gravityOn) b->body->setGravity(bt::ToBt(g));
}

void PhysicsWorld::FixedStep(float dt) {
  SyncTransforms();
  // Linear drag slows a body by 1 / (1 + drag × dt) each step, so a high drag (a spent shell)
  // brakes hard without stopping dead, which Bullet's damping fraction cannot express.
  for (auto* b : bodies)
    if (b->linearDrag > 0.f && !b->kinematic)
      b->body->setLinearVelocity(b->body->getLinearVelocity() / (1.f + b->linearDrag * dt));
  // One Bullet step of exactly dt: no substeps, no interpolation.
  bullet->world.stepSimulation(dt, 0, dt);
  ++steps;
  WriteBack();
  // Bullet took the bodies' bounds before it moved them; rays until the next step need them
  // where the bodies are now.
  bullet->world.updateAabbs();
}

// ---------------------------------------------------------------- colliders

bool PhysicsWorld::BuildColliderShape(Collider& c, bool inBody) {
  const glm::vec3 scale = c.transform().lossyScale();
  if (c.shapeTried && c.builtScale == scale && c.builtInBody == inBody) return c.shape != nullptr;
  c.shape.reset();  // a mesh's triangles belong to its last shape
  c.shape = c.BuildShape(scale, inBody);
  c.builtScale = scale;
  c.builtInBody = inBody;
  c.shapeTried = true;
  if (c.shape) c.shape->setUserPointer(&c);
  return c.shape != nullptr;
}

Rigidbody* PhysicsWorld::OwnerOf(const Collider& c, const Rigidbody* excluding) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (const auto& comp : t->object().components())
      if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->world == this && b != excluding) return b;
  return nullptr;
}

void PhysicsWorld::PlaceStatic(Collider& c) {
  if (!BuildColliderShape(c, false)) return;
  const Transform& t = c.transform();
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.shape.get());
  object->setUserPointer(&c);
  object->setUserIndex(bt::KIND_COLLIDER);
  object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                            (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  object->setWorldTransform(bt::Pose(t.TransformPoint(c.localCenter), t.rotation()));
  // Never simulated; its bounds are refreshed when it moves (see SyncStatic).
  object->setActivationState(ISLAND_SLEEPING);
  bullet->world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  c.staticObject = std::move(object);
  c.placedSlot = placed.size();
  placed.push_back({&t, &c, t.localToWorldMatrix()});
}

void PhysicsWorld::UnplaceStatic(Collider& c) {
  if (!c.staticObject) return;
  bullet->world.removeCollisionObject(c.staticObject.get());
  c.staticObject.reset();
  // Swap with the last entry; the order of the packed list means nothing.
  const size_t slot = c.placedSlot;
  if (slot + 1 != placed.size()) {
    placed[slot] = placed.back();
    placed[slot].collider->placedSlot = slot;
  }
  placed.pop_back();
}

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.world) return;
  c.world = this;
  colliders.push_back(&c);
  if (Rigidbody* owner = c.trigger ? nullptr : OwnerOf(c, nullptr)) {
    c.body = owner;
    owner->parts.push_back(&c);
    RebuildBody(*owner);
  } else {
    PlaceStatic(c);
  }
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.world != this) return;
  std::erase(colliders, &c);
  if (Rigidbody* owner = c.body) {
    std::erase(owner->parts, &c);
    c.body = nullptr;
    RebuildBody(*owner);
  } else {
    UnplaceStatic(c);
  }
  c.shape.reset();
  c.shapeTried = false;
  c.world = nullptr;
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::AddBody(Rigidbody& b) {
  if (b.world) return;
  b.world = this;
  bodies.push_back(&b);
  if (!b.body) {
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(b.bodyMass, nullptr, &bullet->empty);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(bt::KIND_BODY);
  }
  // Claim the solid colliders below for which this is now the nearest body.
  std::vector<Rigidbody*> losers;
  for (Collider* c : b.object().GetComponentsInChildren<Collider>()) {
    if (c->world != this || c->trigger || OwnerOf(*c, nullptr) != &b) continue;
    if (Rigidbody* old = c->body) {
      std::erase(old->parts, c);
      AddOnce(losers, old);
    } else {
      UnplaceStatic(*c);
    }
    c->body = &b;
    b.parts.push_back(c);
  }
  for (auto* old : losers) RebuildBody(*old);
  RebuildBody(b);
  if (!b.kinematic) {
    b.body->setLinearVelocity(bt::ToBt(b.storedVelocity));
    b.body->setAngularVelocity(bt::ToBt(b.storedAngularVelocity));
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  if (b.world != this) return;
  if (!b.kinematic) {
    b.storedVelocity = bt::ToGlm(b.body->getLinearVelocity());
    b.storedAngularVelocity = bt::ToGlm(b.body->getAngularVelocity());
  }
  if (b.body->isInWorld()) bullet->world.removeRigidBody(b.body.get());
  while (b.compound->getNumChildShapes() > 0)
    b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  b.body->setCollisionShape(&bullet->empty);
  std::erase(bodies, &b);
  b.world = nullptr;
  // Its colliders go to the next body up, or become static.
  std::vector<Collider*> parts = std::move(b.parts);
  b.parts.clear();
  b.partChains.clear();
  std::vector<Rigidbody*> gainers;
  for (Collider* c : parts) {
    c->body = nullptr;
    if (Rigidbody* owner = OwnerOf(*c, nullptr)) {
      c->body = owner;
      owner->parts.push_back(c);
      AddOnce(gainers, owner);
    } else {
      PlaceStatic(*c);
    }
  }
  for (auto* owner : gainers) RebuildBody(*owner);
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
  btRigidBody& rb = *b.body;
  if (rb.isInWorld()) bullet->world.removeRigidBody(&rb);
  btCompoundShape& compound = *b.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);

  const Transform& t = b.transform();
  const glm::vec3 objectPos = t.position();
  const glm::quat objectRot = t.rotation();
  const glm::quat toLocal = glm::inverse(objectRot);

  struct Placed {
    Collider* collider;
    glm::vec3 position;
    glm::quat rotation;
  };
  std::vector<Placed> placed;
  glm::vec3 weighted(0.f);
  float volume = 0.f;
  b.partChains.clear();
  for (Collider* c : b.parts) {
    b.partChains.push_back(LocalChain(c->transform(), t));
    if (!BuildColliderShape(*c, true)) continue;
    glm::vec3 p = toLocal * (c->transform().TransformPoint(c->localCenter) - objectPos);
    btVector3 lo, hi;
    c->shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    const float v = std::max(extent.x() * extent.y() * extent.z(), 1e-9f);
    weighted += p * v;
    volume += v;
    placed.push_back({c, p, toLocal * c->transform().rotation()});
  }
  b.centerOfMass = volume > 0.f ? weighted / volume : glm::vec3(0.f);
  for (const auto& part : placed)
    compound.addChildShape(bt::Pose(part.position - b.centerOfMass, part.rotation),
                           part.collider->shape.get());
  compound.recalculateLocalAabb();
  rb.setCollisionShape(placed.empty() ? static_cast<btCollisionShape*>(&bullet->empty) : &compound);

  const btTransform pose = bt::Pose(objectPos + objectRot * b.centerOfMass, objectRot);
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  b.syncedMatrix = t.localToWorldMatrix();
  b.builtScale = t.lossyScale();
  ConfigureBody(b);
  bullet->world.addRigidBody(&rb);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& b) {
  btRigidBody& rb = *b.body;
  if (rb.isInWorld()) bullet->world.removeRigidBody(&rb);
  ConfigureBody(b);
  bullet->world.addRigidBody(&rb);
}

void PhysicsWorld::ConfigureBody(Rigidbody& b) {
  btRigidBody& rb = *b.body;
  const bool shaped = rb.getCollisionShape() == b.compound.get();
  if (b.kinematic) {
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
    rb.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
    rb.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
  } else {
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // A body without colliders spins like a half-metre ball of its mass.
    btVector3 inertia = btVector3(1.f, 1.f, 1.f) * (0.1f * b.bodyMass);
    if (shaped) b.compound->calculateLocalInertia(b.bodyMass, inertia);
    rb.setMassProps(b.bodyMass, inertia);
  }
  rb.updateInertiaTensor();
  // Bodies here live for seconds; never putting them to sleep means nothing is left floating
  // when the collider under it is switched off or moved.
  rb.forceActivationState(DISABLE_DEACTIVATION);
  rb.setDamping(0.f, std::clamp(b.spinDrag, 0.f, 1.f));
  if (b.gravityOn) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(bullet->world.getGravity());
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0.f, 0.f, 0.f));
  }
  // Small fast pieces (shells, fragments) would pass through thin shelves in one step.
  if (shaped && !b.kinematic) {
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    const float smallest = std::min({extent.x(), extent.y(), extent.z()}) * 0.5f;
    rb.setCcdMotionThreshold(smallest);
    rb.setCcdSweptSphereRadius(smallest * 0.8f);
  } else {
    rb.setCcdMotionThreshold(0.f);
  }
}

void PhysicsWorld::DetachAll() {
  for (auto* b : bodies) {
    if (!b->kinematic) {
      b->storedVelocity = bt::ToGlm(b->body->getLinearVelocity());
      b->storedAngularVelocity = bt::ToGlm(b->body->getAngularVelocity());
    }
    if (b->body->isInWorld()) bullet->world.removeRigidBody(b->body.get());
    while (b->compound->getNumChildShapes() > 0)
      b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
    b->body.reset();  // it points at this world's empty shape
    b->compound.reset();
    b->parts.clear();
    b->partChains.clear();
    b->world = nullptr;
  }
  for (auto* c : colliders) {
    UnplaceStatic(*c);
    c->shape.reset();
    c->shapeTried = false;
    c->body = nullptr;
    c->world = nullptr;
  }
  bodies.clear();
  colliders.clear();
  placed.clear();
}

}  // namespace tr
