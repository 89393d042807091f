#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tr {

class Object;

enum class Space { World, Self };

// Position, rotation and scale of an object, and its place in the hierarchy. The axes follow a
// left-handed, Y-up convention: +X right, +Y up, +Z forward. Euler angles are degrees, applied
// Z, then X, then Y (roll, pitch, yaw). A transform owns its children.
class Transform {
 public:
  explicit Transform(Object& owner) : owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return *owner; }

  // ---- hierarchy ----
  Transform* parent() const { return parentTransform; }
  // Moves this object under parent (nullptr: to the root of its scene). With worldPositionStays
  // the world pose is kept and the local pose recomputed; otherwise the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  Transform* root();
  // A direct child by name, or a path of names separated by '/'. Inactive children count.
  Transform* Find(std::string_view path) const;
  // The first descendant (depth first, parent before children) with this name.
  Transform* FindDeep(std::string_view name, bool includeInactive = true) const;

  // ---- local pose ----
  const glm::vec3& localPosition() const { return localPos; }
  const glm::quat& localRotation() const { return localRot; }
  const glm::vec3& localScale() const { return localScl; }
  glm::vec3 localEulerAngles() const;
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);
  void SetLocalEulerAngles(const glm::vec3& degrees);
  void SetLocalPose(const glm::vec3& p, const glm::quat& r);

  // ---- world pose ----
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const;
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  // Points carry position, rotation and scale; directions only rotation; vectors rotation and scale.
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  glm::vec3 TransformVector(const glm::vec3& v) const;
  glm::vec3 InverseTransformVector(const glm::vec3& v) const;

  void Translate(const glm::vec3& delta, Space space = Space::Self);
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  // Turns so that forward points at target, with up as close to worldUp as it can be.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  // Grows whenever any transform's pose may have changed since its matrix was last read; equal
  // counts mean every matrix read in between is still current (physics skips its sync on it).
  static std::uint64_t Changes() { return changes; }

  // Euler helpers in the engine's convention.
  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

 private:
  friend class Object;
  friend class Engine;
  friend class Scene;

  void MarkDirty();

  Object* owner;
  Transform* parentTransform = nullptr;
  std::vector<std::unique_ptr<Object>> children;
  glm::vec3 localPos{0.f};
  glm::quat localRot{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScl{1.f};
  mutable glm::mat4 worldMatrix{1.f};
  mutable bool dirty = true;  // a dirty transform's children are dirty too
  inline static std::uint64_t changes = 0;
};

}  // namespace tr
