#pragma once
#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace tr {

class Collider;
class Object;
class Transform;
class Rigidbody;

// Whether a ray query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// One ray hit: where, which way the surface faces, how far along the ray, and what was hit.
// The collider is a weak handle, so a hit kept past a destroy reads as null rather than dangling.
struct RaycastHit {
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f};  // unit length, facing back along the ray
  float distance = 0.f;   // from the ray's origin, in world units
  Ref<Collider> collider;

  // The hit collider's object, transform and rigid body (nullptr when the collider is gone).
  Object* object() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

}  // namespace tr
