#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/RaycastHit.h"

namespace tr {

class Collider;
class Rigidbody;
class Transform;

// The physics world of one engine, on Bullet. The application (or a test) creates it after the
// engine; it registers itself as an engine system and is reached through Instance(). Each
// FixedStep advances it by exactly that step (one Bullet step, no interpolation), so the same
// inputs give the same motion.
//
// Colliders and bodies enter and leave it themselves (OnEnable / OnDisable). Ones enabled before
// the world existed are taken in when it is created. Destroying the world, or shutting the engine
// down, takes every collider and body out of it.
//
// Before every step and every ray cast the world brings Bullet in line with any transform moved
// from code, comparing each collider's world matrix with the one it last used.
class PhysicsWorld : public EngineSystem {
 public:
  static constexpr float DEFAULT_GRAVITY = -9.81f;
  static constexpr float UNLIMITED_RAY = 1e5f;  // length used for an unlimited ray

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the running engine, or nullptr.
  static PhysicsWorld* Instance();

  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& g);

  void FixedStep(float dt) override;
  void Shutdown() override;

  // Pushes moved transforms into Bullet (ray casts and steps do this themselves).
  void SyncTransforms();

  // See Physics::Raycast and Physics::RaycastAll.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
               QueryTriggers triggers = QueryTriggers::Collide);
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     QueryTriggers triggers = QueryTriggers::Collide);

  std::int64_t stepCount() const { return steps; }
  int colliderCount() const { return static_cast<int>(colliders.size()); }  // colliders in the world
  int bodyCount() const { return static_cast<int>(bodies.size()); }

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Bullet;
  // Static and trigger colliders with a shape, packed so that the check before each ray cast
  // walks one array.
  struct Placed {
    const Transform* transform;
    Collider* collider;
    glm::mat4 synced;  // the world matrix Bullet's pose was taken from
  };

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  // Rebuilds a body's shape, centre of mass and mass properties from its parts and its object.
  void RebuildBody(Rigidbody& b);
  void ApplyBodySettings(Rigidbody& b);
  void ConfigureBody(Rigidbody& b);  // mass, flags, damping, gravity; the body is out of Bullet's world
  void PlaceStatic(Collider& c);
  void UnplaceStatic(Collider& c);
  bool BuildColliderShape(Collider& c, bool inBody);
  Rigidbody* OwnerOf(const Collider& c, const Rigidbody* excluding) const;
  bool SyncStatic(Placed& p);  // true when the collider was re-placed (its slot now holds another)
  void SyncBody(Rigidbody& b);
  void WriteBack();
  void DetachAll();
  bool CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, QueryTriggers triggers,
               bool all, std::vector<RaycastHit>& out);

  std::unique_ptr<Bullet> bullet;
  Engine* engine = nullptr;
  std::vector<Collider*> colliders;  // in the world, in the order they entered
  std::vector<Placed> placed;
  std::vector<Rigidbody*> bodies;
  std::int64_t steps = 0;
  std::uint64_t syncedChanges = ~std::uint64_t{0};  // Transform::Changes() at the last full sync
};

}  // namespace tr
