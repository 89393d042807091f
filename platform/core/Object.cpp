/*
 * Attaches components to objects, switches both on and off, and moves objects within the scene
 * tree. Each object is owned by one sibling list, either its parent's children or its scene's
 * roots, so reordering and reparenting move a unique_ptr from place to place. Activity changes are
 * handed to the Engine, while the flags kept here decide whether a hook is due.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/routine/Routine.h"

namespace tr {

Object::~Object() {
  // The token is shared, so whoever holds a copy can still read it after the object is gone.
  life->alive = false;
}

void Object::SetActive(bool active) {
  if (active == activeFlag) return;
  activeFlag = active;
  if (!destroyed) Engine::Get().RefreshActive(this);
}

Scene* Object::scene() const {
  return ownerScene;
}

Component* Object::AddComponentOwned(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

void Object::Attach(std::unique_ptr<Component> c) {
  assert(!destroyed && "AddComponent on a destroyed object");
  Component* raw = c.get();
  raw->owner = this;
  comps.push_back(std::move(c));
  Engine& engine = Engine::Get();
  engine.RegisterComponent(raw);
  // On an inactive object the component is only registered here; OnCreate does not run yet.
  if (hierActive) {
    // Set before the hook, because SetEnabled does no more than store the flag while created is
    // false.
    raw->created = true;
    raw->OnCreate();
    // OnCreate may have ended the component's life, disabled it, deactivated the object or already
    // caused the enable, so each is checked again.
    if (raw->life->alive && raw->enabledFlag && hierActive && !raw->enableCalled) engine.EnableComponent(raw);
  }
}

// ---------------------------------------------------------------- Component

Component::~Component() {
  life->alive = false;
}

Transform& Component::transform() const {
  return owner->transform();
}
const std::string& Component::name() const {
  return owner->name();
}
const std::string& Component::TypeName() const {
  return ComponentRegistry::NameOf(typeid(*this));
}

void Component::SetEnabled(bool on) {
  if (on == enabledFlag) return;
  enabledFlag = on;
  if (destroying || !owner || !owner->hierActive || !created) return;  // not attached yet: only the flag
  Engine& engine = Engine::Get();
  // enableCalled keeps the calls paired: no second enable, and no disable for a component that was
  // not enabled.
  if (on && !enableCalled)
    engine.EnableComponent(this);
  else if (!on && enableCalled)
    engine.DisableComponent(this);
}

bool Component::isActiveAndEnabled() const {
  return enabledFlag && owner && owner->hierActive && !destroying;
}

void Component::OnDestroyed(std::function<void()> fn) {
  // A callback that comes too late runs at once instead of being stored.
  if (!life->alive) {
    fn();
    return;
  }
  destroyCallbacks.push_back(std::move(fn));
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Engine::Get().Routines().Start(this, std::move(routine));
}
void Component::StopRoutine(const RoutineHandle& handle) {
  Engine::Get().Routines().Stop(handle);
}
void Component::StopAllRoutines() {
  Engine::Get().Routines().StopAll(this);
}

// ---------------------------------------------------------------- Transform hierarchy

int Transform::GetSiblingIndex() const {
  // 0 is also the answer for an object without a scene, not only for a first sibling.
  if (!owner->ownerScene) return 0;
  const auto& siblings = Engine::Get().SiblingsOf(owner);
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == owner) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = Engine::Get().SiblingsOf(owner);
  auto it =
      std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == owner; });
  if (it == siblings.end()) return;
  // Ownership is taken out first, since erasing a filled unique_ptr would delete the object.
  auto owned = std::move(*it);
  siblings.erase(it);
  // The index counts the list without this object. In A, B, C, moving A to 1 gives B, A, C; moving
  // it to 9 is cut to 2 and gives B, C, A. A negative index means the front.
  const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parentTransform) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  Engine& engine = Engine::Get();
  // The world pose depends on the current ancestors, so it is read before the object is detached.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  // Without a new parent the object becomes a root of the scene it was already in.
  Scene* scene = owner->ownerScene;
  auto owned = engine.DetachObject(owner);
  if (newParent) {
    parentTransform = newParent;
    newParent->children.push_back(std::move(owned));
    scene = newParent->owner->ownerScene;
  } else {
    scene->roots.push_back(std::move(owned));
  }
  // Every object stores its scene, so the whole subtree is updated, inactive objects included.
  owner->VisitTree(true, [scene](const Object& x) {
    const_cast<Object&>(x).ownerScene = scene;
    return true;
  });
  // Otherwise the local values stay as they are and the object takes its place relative to the new
  // parent.
  if (worldPositionStays) {
    localPos = worldPos;
    localRot = worldRot;
    localScl = worldScale;
    if (parentTransform) {
      localPos = glm::vec3(parentTransform->worldToLocalMatrix() * glm::vec4(worldPos, 1.f));
      localRot = glm::normalize(glm::inverse(parentTransform->rotation()) * worldRot);
      const glm::vec3 ps = parentTransform->lossyScale();
      // A world scale of 6 under a parent scale of 2 becomes 3; an axis where the parent's scale
      // is 0 gets 0 instead of a division by zero.
      localScl = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.f, ps.y != 0 ? worldScale.y / ps.y : 0.f,
                           ps.z != 0 ? worldScale.z / ps.z : 0.f);
    }
  }
  dirty = false;  // so that MarkDirty reaches the children too
  MarkDirty();
  engine.RefreshActive(owner);
}

// ---------------------------------------------------------------- Scene

Scene::~Scene() = default;

// The pointers are a snapshot and own nothing; the scene keeps the objects.
std::vector<Object*> Scene::GetRootObjects() const {
  std::vector<Object*> out;
  out.reserve(roots.size());
  for (const auto& r : roots) out.push_back(r.get());
  return out;
}

}  // namespace tr
