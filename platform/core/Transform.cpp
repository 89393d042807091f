/*
 * Keeps each object's pose relative to its parent and derives the world pose from it. Setters
 * store local values and call MarkDirty, which marks the subtree stale; localToWorldMatrix
 * rebuilds a stale matrix on the next read. World setters first convert their argument into the
 * parent's space. World rotation and scale are composed up the parent chain and do not use the
 * cached matrix.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.h"

namespace tr {
namespace {
// Brings an angle into the range from 0 up to, but not including, 360: -90 becomes 270 and 725
// becomes 5.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.f);
  if (d < 0.f) d += 360.f;
  // Values a hair under 360 read as 0, as a user would expect.
  if (d >= 360.f - 1e-4f) d = 0.f;
  return d;
}
}  // namespace

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts on a vector first. ToEuler takes the matrix apart on the same order,
  // so the two must change together.
  return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz; m[c][r] in glm's column-major layout.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // For this rotation order the entry equals -sin(x).
  const float m12 = m[2][1];
  // Rounding can push the entry slightly past 1, where asin would give NaN.
  const float sx = std::clamp(-m12, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    // Both entries of each pair carry the factor cos(x), which is positive here and cancels in
    // atan2. Near 90 degrees it vanishes and the pairs no longer hold usable angles.
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: roll folds into yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    // At a pitch of 90, yaw 50 with roll 20 comes back as yaw 30 with roll 0, which is the same
    // rotation.
    z = 0.f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &children[static_cast<size_t>(index)]->transform();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parentTransform)
    if (t == &ancestor) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parentTransform) t = t->parentTransform;
  return t;
}

// Takes the first child that matches each part and never goes back: with two children named 'Arm',
// 'Arm/Hand' gives nullptr if only the second has a 'Hand'.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : at->children)
      if (child->name() == part) {
        next = &child->transform();
        break;
      }
    if (!next) return nullptr;
    at = next;
    // A trailing slash leaves nothing to look for, so 'Arm/' finds the same as 'Arm'.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this transform and gives nullptr.
  return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::FindDeep(std::string_view name, bool includeInactive) const {
  for (const auto& child : children) {
    // Leaves out the child's whole subtree as well.
    if (!includeInactive && !child->activeInHierarchy()) continue;
    if (child->name() == name) return &child->transform();
    if (auto* found = child->transform().FindDeep(name, includeInactive)) return found;
  }
  return nullptr;
}

// Stopping at a stale transform is right only because its children are stale too.
// localToWorldMatrix keeps that rule by refreshing the parent before it clears its own flag.
void Transform::MarkDirty() {
  // Children inherit the parent's pose, so they go stale with it.
  if (dirty) return;  // already counted: its matrix has not been read since
  dirty = true;
  // Counts transforms, not calls: moving a clean parent with two clean leaf children adds 3.
  ++changes;
  for (auto& child : children) child->transform().MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const {
  return ToEuler(localRot);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPos = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
  localRot = glm::normalize(r);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScl = s;
  MarkDirty();
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetLocalRotation(FromEuler(degrees));
}
void Transform::SetLocalPose(const glm::vec3& p, const glm::quat& r) {
  localPos = p;
  localRot = glm::normalize(r);
  MarkDirty();
}

// The result refers to the cache, so a read after a later move overwrites it; copy it to keep an
// old pose.
const glm::mat4& Transform::localToWorldMatrix() const {
  if (dirty) {
    // Scale acts first, then rotation, then translation.
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPos) * glm::mat4_cast(localRot) *
                      glm::scale(glm::mat4(1.f), localScl);
    worldMatrix = parentTransform ? parentTransform->localToWorldMatrix() * local : local;
    dirty = false;
  }
  return worldMatrix;
}

// Needs a non-zero scale on every axis up the chain, as otherwise the matrix has no inverse.
glm::mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
  if (!parentTransform) return localPos;
  return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
  return parentTransform ? parentTransform->rotation() * localRot : localRot;
}

glm::vec3 Transform::eulerAngles() const {
  return ToEuler(rotation());
}

// Multiplies axis by axis and ignores rotations between levels. Under a parent scaled (2, 1, 1), a
// child turned 90 degrees about Z still reports 2 on x, though its x axis lies along the parent's
// unscaled y.
glm::vec3 Transform::lossyScale() const {
  return parentTransform ? parentTransform->lossyScale() * localScl : localScl;
}

void Transform::SetPosition(const glm::vec3& p) {
  // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
  localPos = parentTransform ? glm::vec3(parentTransform->worldToLocalMatrix() * glm::vec4(p, 1.f)) : p;
  MarkDirty();
}

void Transform::SetRotation(const glm::quat& r) {
  // Solves parent rotation * local rotation = r for the local one.
  localRot = glm::normalize(parentTransform ? glm::inverse(parentTransform->rotation()) * r : r);
  MarkDirty();
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(FromEuler(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  SetPosition(p);
  SetRotation(r);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  // With w = 1 the matrix's translation counts; TransformVector passes 0 to leave it out.
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
  return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(v, 0.f));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
  // Self moves along the object's own axes but in world units, since TransformDirection leaves out
  // scale.
  if (space == Space::Self)
    SetPosition(position() + TransformDirection(delta));
  else
    SetPosition(position() + delta);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  const glm::quat q = FromEuler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRot * q);
  else
    SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  // A target within a millionth of a unit gives no usable direction, so the rotation stays as it
  // is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 r = glm::cross(worldUp, f);
  // Here worldUp is zero or parallel to f and gives no right axis. Y stands in for it, or X when f
  // is within about 26 degrees of vertical.
  if (glm::dot(r, r) < 1e-12f)
    r = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  // The columns are where +X, +Y and +Z end up, so forward() then gives f. The cross product order
  // above makes this a pure rotation, which quat_cast needs.
  SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(std::numeric_limits<int>::max());
}

}  // namespace tr
