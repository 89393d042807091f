#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/rx/Subscription.h"

namespace tr {

class Object;
class Transform;
class Engine;
class RoutineHandle;
class Routine;

// Base of every behaviour. The engine calls the hooks; all are optional:
//   OnCreate   once, when the object is first active in the hierarchy
//   OnEnable   each time the component is enabled while its object is active
//   OnStart    once, at the first update phase after the component was first enabled
//   OnUpdate / OnLateUpdate   every frame while started, enabled and active
//   OnDisable  when disabled or its object deactivated (after an OnEnable)
//   OnDestroy  once, when destroyed (only if OnCreate ran)
//   OnPause(paused), OnQuit   application focus and shutdown
// A component is created only through Object::AddComponent (or the loaders built on it).
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  // The base versions only tell the engine that a type has no such hook, so that it stops calling.
  virtual void OnUpdate() { hooks &= ~HOOK_UPDATE; }
  virtual void OnLateUpdate() { hooks &= ~HOOK_LATE_UPDATE; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnPause(bool paused) { (void)paused; }
  virtual void OnQuit() {}
  // Authored fields, for loading, copying and inspecting.
  virtual void Fields(FieldVisitor& f) { (void)f; }
  // Asked once a scene or template file has been built: a non-empty text says what breaks the
  // authored content, and the whole file is rejected with it.
  virtual std::string AuthoringError() const { return {}; }

  Object& object() const { return *owner; }
  Transform& transform() const;
  const std::string& name() const;
  // The registered type name ("" when the type was never registered).
  const std::string& TypeName() const;

  bool enabled() const { return enabledFlag; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return !life->alive; }

  Ref<Component> Self() { return Ref<Component>(this, life); }
  template <class T>
  Ref<T> SelfAs() {
    return Ref<T>(dynamic_cast<T*>(this), life);
  }
  const std::shared_ptr<LifeToken>& LifeTokenOf() const { return life; }

  // Runs fn once when this component is destroyed (subscriptions tied to its lifetime).
  void OnDestroyed(std::function<void()> fn);

  // Ends the subscription when this component is destroyed: `value.Subscribe(f).AddTo(this);`
  void AddSubscription(const rx::Subscription& s) {
    OnDestroyed([copy = rx::Subscription(s)]() mutable { copy.Dispose(); });
  }

  // Frame routines owned by this component (see platform/routine/Routine.h).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

 private:
  friend class Object;
  friend class Engine;

  enum Hook : std::uint8_t { HOOK_UPDATE = 1, HOOK_LATE_UPDATE = 2 };

  Object* owner = nullptr;
  std::shared_ptr<LifeToken> life = std::make_shared<LifeToken>();
  std::vector<std::function<void()>> destroyCallbacks;
  std::uint8_t hooks = HOOK_UPDATE | HOOK_LATE_UPDATE;
  bool enabledFlag = true;
  bool created = false;       // OnCreate ran
  bool enableCalled = false;  // OnEnable ran without a matching OnDisable yet
  bool started = false;       // OnStart ran
  bool startQueued = false;
  bool destroying = false;
};

}  // namespace tr
