#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace tr {

class Scene;
class Engine;

// A node of the scene graph: a name, a tag, a layer, an own active flag, a transform and an
// ordered list of components. Objects are owned by their parent's transform or by their scene;
// everyone else holds a Ref. Create them with tr::CreateObject or by copying a template.
class Object {
 public:
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return objName; }
  void SetName(std::string name) { objName = std::move(name); }
  const std::string& tag() const { return objTag; }
  void SetTag(std::string tag) { objTag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return objTag == tag; }
  int layer() const { return objLayer; }
  void SetLayer(int layer) { objLayer = layer; }

  bool activeSelf() const { return activeFlag; }
  // Active itself, every ancestor active, and its scene loaded.
  bool activeInHierarchy() const { return hierActive; }
  void SetActive(bool active);

  Transform& transform() { return xform; }
  const Transform& transform() const { return xform; }
  // The scene that holds this object; objects kept across loads report the engine's kept scene.
  Scene* scene() const;

  Ref<Object> Self() const { return Ref<Object>(const_cast<Object*>(this), life); }
  bool IsDestroyed() const { return !life->alive; }
  const std::shared_ptr<LifeToken>& LifeTokenOf() const { return life; }

  // Adds a component at the end of the list. On an active object OnCreate and OnEnable run at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* c = owned.get();
    Attach(std::move(owned));
    return c;
  }
  // Adds an already constructed component (the registry's factories use this).
  Component* AddComponentOwned(std::unique_ptr<Component> c);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : comps)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : comps)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying) out.push_back(t);
    return out;
  }
  // This object, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const Object& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const Object& o) {
      for (auto* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &xform; t; t = t->parent())
      if (auto* c = t->object().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return comps; }

  // Depth first, parent before children; visit returns false to stop. Inactive subtrees are
  // skipped unless includeInactive.
  template <class F>
  bool VisitTree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !hierActive) return true;
    if (!visit(*this)) return false;
    for (const auto& child : xform.children)
      if (!child->VisitTree(includeInactive, visit)) return false;
    return true;
  }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;

  explicit Object(std::string name) : objName(std::move(name)) {}
  void Attach(std::unique_ptr<Component> c);

  std::string objName;
  std::string objTag = "Untagged";
  int objLayer = 0;
  bool activeFlag = true;
  bool hierActive = false;
  bool staging = false;  // being built by a loader or copier: no hooks until attached
  bool destroyQueued = false;
  bool destroyed = false;
  Scene* ownerScene = nullptr;  // the scene of the root of this object's tree
  Transform xform{*this};
  std::vector<std::unique_ptr<Component>> comps;
  std::shared_ptr<LifeToken> life = std::make_shared<LifeToken>();
};

template <class T>
T* Component::GetComponent() const {
  return owner->GetComponent<T>();
}

}  // namespace tr
