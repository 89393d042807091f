// Keeping Bullet and the transforms in step, and ray casts.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldBullet.h"
#include "platform/physics/Rigidbody.h"

namespace tr {
namespace {

bool SameMatrix(const glm::mat4& a, const glm::mat4& b) {
  return std::memcmp(&a, &b, sizeof(glm::mat4)) == 0;
}

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct Found {
  Collider* collider;
  float fraction;  // along the ray, 0 to 1
  btVector3 normal;
};

// The nearest entry of the ray into a box of half extents h around the origin; o and d in the
// box's frame, the ray being o + t d for t in [0, 1]. A ray that starts inside does not hit.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, btVector3& normal) {
  float enter = -INFINITY, leave = INFINITY;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  if (axis < 0 || enter < 0.f || enter > 1.f) return false;
  t = enter;
  normal = btVector3(0.f, 0.f, 0.f);
  normal[axis] = d[axis] > 0.f ? -1.f : 1.f;
  return true;
}

bool RaySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& normal) {
  const float a = d.dot(d), b = o.dot(d), c = o.dot(o) - r * r;
  if (c <= 0.f) return false;  // starts inside
  const float disc = b * b - a * c;
  if (disc < 0.f) return false;
  t = (-b - std::sqrt(disc)) / a;
  if (t < 0.f || t > 1.f) return false;
  normal = (o + d * t) / r;
  return true;
}

// Gathers hits from the broadphase's candidates. Boxes and spheres are tested exactly here (they
// are most of a range, and Bullet's general test rounds box edges by the collision margin); every
// other shape goes through Bullet's own single-shape ray test.
struct RayQuery : btBroadphaseRayCallback {
  btTransform from, to;
  bool all = false;
  bool ignoreTriggers = false;
  float closest = 1.f;
  std::vector<Found> found;

  RayQuery(const btVector3& a, const btVector3& b) {
    from.setIdentity();
    from.setOrigin(a);
    to.setIdentity();
    to.setOrigin(b);
    const btVector3 dir = (b - a).normalized();
    for (int i = 0; i < 3; ++i)
      m_rayDirectionInverse[i] = dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / dir[i];
    m_signs[0] = m_rayDirectionInverse[0] < 0.f;
    m_signs[1] = m_rayDirectionInverse[1] < 0.f;
    m_signs[2] = m_rayDirectionInverse[2] < 0.f;
    m_lambda_max = (b - a).dot(dir);
  }

  void Record(Collider* c, float fraction, const btVector3& normal) {
    if (all) {
      found.push_back({c, fraction, normal});
    } else if (fraction < closest) {
      closest = fraction;
      found.assign(1, {c, fraction, normal});
    }
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (ignoreTriggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
      return true;
    const btCollisionShape* shape = object->getCollisionShape();
    if (object->getUserIndex() == bt::KIND_COLLIDER) {
      Test(object, static_cast<Collider*>(object->getUserPointer()), shape, object->getWorldTransform());
    } else if (object->getUserIndex() == bt::KIND_BODY && shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound->getChildShape(i);
        Test(object, static_cast<Collider*>(child->getUserPointer()), child,
             object->getWorldTransform() * compound->getChildTransform(i));
      }
    }
    return true;
  }

  void Test(btCollisionObject* object, Collider* c, const btCollisionShape* shape, const btTransform& pose) {
    float t = 0.f;
    btVector3 n;
    const int type = shape->getShapeType();
    if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
      const btVector3 o = pose.invXform(from.getOrigin());
      const btVector3 d =
          (to.getOrigin() - from.getOrigin()) * pose.getBasis();  // transposed: into the shape frame
      const bool hit =
          type == BOX_SHAPE_PROXYTYPE
              ? RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n)
              : RaySphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
      if (hit) Record(c, t, pose.getBasis() * n);
      return;
    }
    Adapter adapter(*this, c, pose);
    btCollisionWorld::rayTestSingle(from, to, object, shape, pose, adapter);
  }

  // Bullet's per-shape results, passed on with the collider they belong to.
  struct Adapter : btCollisionWorld::RayResultCallback {
    RayQuery& query;
    Collider* collider;
    const btTransform& pose;
    Adapter(RayQuery& q, Collider* c, const btTransform& p) : query(q), collider(c), pose(p) {
      m_closestHitFraction = q.all ? 1.f : q.closest;
      m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      query.Record(collider, r.m_hitFraction,
                   normalInWorldSpace ? r.m_hitNormalLocal : pose.getBasis() * r.m_hitNormalLocal);
      if (!query.all) m_closestHitFraction = r.m_hitFraction;
      return m_closestHitFraction;
    }
  };
};

}  // namespace

glm::mat4 LocalChain(const Transform& from, const Transform& stop) {
  glm::mat4 m(1.f);
  for (const Transform* t = &from; t && t != &stop; t = t->parent())
    m = glm::translate(glm::mat4(1.f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
        glm::scale(glm::mat4(1.f), t->localScale()) * m;
  return m;
}

// ---------------------------------------------------------------- transforms

void PhysicsWorld::SyncTransforms() {
  // No pose anywhere has changed since the last look: every collider and body is where Bullet has it.
  if (Transform::Changes() == syncedChanges) return;
  // Re-placing a collider (a new scale) moves another entry into its slot: look at that slot again.
  // Transforms lie all over the heap; asking for them a few entries early hides most of the wait.
  constexpr size_t AHEAD = 8;
  for (size_t i = 0; i < placed.size();) {
    if (i + AHEAD < placed.size()) {
      const char* next = reinterpret_cast<const char*>(placed[i + AHEAD].transform);
      for (size_t line = 0; line < sizeof(Transform); line += 64) __builtin_prefetch(next + line);
    }
    if (SameMatrix(placed[i].transform->localToWorldMatrix(), placed[i].synced) || !SyncStatic(placed[i]))
      ++i;
  }
  for (Rigidbody* b : bodies) SyncBody(*b);
  syncedChanges = Transform::Changes();
}

bool PhysicsWorld::SyncStatic(Placed& p) {
  const Transform& t = *p.transform;
  Collider& c = *p.collider;
  if (t.lossyScale() != c.builtScale) {
    UnplaceStatic(c);  // invalidates p
    PlaceStatic(c);
    return true;
  }
  c.staticObject->setWorldTransform(bt::Pose(t.TransformPoint(c.localCenter), t.rotation()));
  bullet->world.updateSingleAabb(c.staticObject.get());
  p.synced = t.localToWorldMatrix();
  return false;
}

void PhysicsWorld::SyncBody(Rigidbody& b) {
  if (b.world != this) return;
  const Transform& t = b.transform();
  const glm::mat4& m = t.localToWorldMatrix();
  const bool moved = !SameMatrix(m, b.syncedMatrix);
  bool reshaped = moved && t.lossyScale() != b.builtScale;
  // A part on a child object may have moved relative to the body.
  for (size_t i = 0; !reshaped && i < b.parts.size(); ++i)
    if (&b.parts[i]->transform() != &t) reshaped = LocalChain(b.parts[i]->transform(), t) != b.partChains[i];
  if (reshaped) {
    RebuildBody(b);
    return;
  }
  if (!moved) return;
  // Moved from code: teleport, keeping the velocity.
  const btTransform pose = bt::Pose(t.position() + t.rotation() * b.centerOfMass, t.rotation());
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  bullet->world.updateSingleAabb(b.body.get());
  b.syncedMatrix = m;
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* b : bodies) {
    if (b->kinematic) continue;
    const btTransform& pose = b->body->getWorldTransform();
    const glm::quat rotation = bt::ToGlm(pose.getRotation());
    Transform& t = b->transform();
    t.SetPositionAndRotation(bt::ToGlm(pose.getOrigin()) - rotation * b->centerOfMass, rotation);
    b->syncedMatrix = t.localToWorldMatrix();
  }
}

// ---------------------------------------------------------------- ray casts

bool PhysicsWorld::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           QueryTriggers triggers, bool all, std::vector<RaycastHit>& out) {
  const float dirLength = glm::length(direction);
  if (!Finite(origin) || !Finite(direction) || !(dirLength > 0.f) || std::isnan(maxDistance) ||
      !(maxDistance > 0.f))
    return false;
  SyncTransforms();
  if (bullet->world.getNumCollisionObjects() == 0) return false;

  // Bullet works in floats: a ray no longer than the scene keeps hit points precise.
  btVector3 lo, hi;
  bullet->broadphase.getBroadphaseAabb(lo, hi);
  const glm::vec3 reach = glm::max(glm::abs(origin - bt::ToGlm(lo)), glm::abs(origin - bt::ToGlm(hi)));
  const float sceneLength = glm::length(reach) + 1.f;
  const float requested = std::isinf(maxDistance) ? UNLIMITED_RAY : maxDistance;
  const float length = std::min({requested, sceneLength, UNLIMITED_RAY});
  const glm::vec3 unit = direction / dirLength;
  const btVector3 from = bt::ToBt(origin);
  const btVector3 to = bt::ToBt(origin + unit * length);

  RayQuery query(from, to);
  query.all = all;
  query.ignoreTriggers = triggers == QueryTriggers::Ignore;
  bullet->broadphase.rayTest(from, to, query);
  if (query.found.empty()) return false;

  // Nearest first, one hit per collider (a mesh is crossed at two faces, a compound at each child).
  std::stable_sort(query.found.begin(), query.found.end(),
                   [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  const size_t before = out.size();
  for (const auto& f : query.found) {
    if (std::any_of(out.begin() + static_cast<std::ptrdiff_t>(before), out.end(),
                    [&](const RaycastHit& h) { return h.collider.Get() == f.collider; }))
      continue;
    RaycastHit hit;
    hit.distance = f.fraction * length;
    hit.point = origin + unit * hit.distance;
    const glm::vec3 n = bt::ToGlm(f.normal);
    const float nl = glm::length(n);
    hit.normal = nl > 0.f ? n / nl : -unit;
    hit.collider = Ref<Collider>(f.collider, f.collider->LifeTokenOf());
    out.push_back(std::move(hit));
  }
  return true;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, QueryTriggers triggers) {
  std::vector<RaycastHit> found;
  if (!CastRay(origin, direction, maxDistance, triggers, false, found)) return false;
  hit = std::move(found.front());
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, QueryTriggers triggers) {
  std::vector<RaycastHit> found;
  CastRay(origin, direction, maxDistance, triggers, true, found);
  return found;
}

}  // namespace tr
