/*
 * Owns the scene and object trees, runs the frame loop, and turns changes to those trees into
 * component hooks. Step drives a fixed sequence of phases; calls such as Destroy and
 * UnloadSceneAsync only queue work that the end of the frame carries out. Activation follows from
 * flags: RefreshActive compares an object's own flag with its parent or scene and cascades
 * OnCreate, OnEnable and OnDisable through the subtree. Because a hook may create, destroy or
 * deactivate anything, the loops walk snapshots of weak handles, and destroyed objects wait in
 * graveyards until the update lists have forgotten them.
 */
#include "platform/core/Engine.h"

#include <filesystem>

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/Memory.h"
#include "platform/core/ModuleHooks.h"
#include "platform/core/Random.h"
#include "platform/core/RequiredNames.h"
#include "platform/core/Time.h"
#include "platform/routine/Routine.h"

namespace tr {
namespace {
// Set early in the constructor and cleared last in the destructor, so hooks that run during
// teardown can still use Engine::Get().
Engine* current = nullptr;

// Copies an owning list into weak handles, so a caller can run hooks that add or remove entries
// while it walks the copy. Items added afterwards are not in it, and each handle must be tested
// before use because an earlier hook may have destroyed its target.
template <class T>
std::vector<Ref<T>> Snapshot(const std::vector<std::unique_ptr<T>>& list) {
  std::vector<Ref<T>> out;
  out.reserve(list.size());
  for (const auto& item : list) out.push_back(item->Self());
  return out;
}
}  // namespace

Engine::Engine(EngineConfig cfg) : config(cfg), routines(std::make_unique<RoutineScheduler>()) {
  assert(!current && "only one Engine at a time");
  current = this;
  Time::Reset();
  FreeMemory::KeepLargeBlocksApart();
  if (config.seed != 0) Random::Seed(config.seed);
  // RefreshActive activates a root only in a loaded scene. The kept scene is loaded from the
  // start; staging is not marked, which keeps staged trees inactive.
  kept->loaded = true;
  // There is always an active scene for new objects to go into.
  auto untitled = std::make_unique<Scene>("Untitled", -1, "");
  untitled->loaded = true;
  activeScene = untitled.get();
  scenes.push_back(std::move(untitled));
  InstallModuleHooks();
  for (auto& hook : FrameHooks::Get().reset) hook();
}

// Systems shut down while the objects still exist. Then the trees are destroyed with their hooks,
// and the routine scheduler goes after them because DestroyComponentHooks still calls it.
Engine::~Engine() {
  shuttingDown = true;
  for (auto* s : systems) s->Shutdown();
  for (auto& scene : scenes)
    for (auto& root : Snapshot(scene->roots))
      if (root) DestroyNow(root.Get());
  for (auto& root : Snapshot(kept->roots))
    if (root) DestroyNow(root.Get());
  for (auto& root : Snapshot(staging->roots))
    if (root) DestroyNow(root.Get());
  routines->Clear();
  for (auto& hook : FrameHooks::Get().reset) hook();
  // DestroyNow only moved the dead here. They are freed while current is still set, so a
  // component's destructor can reach the engine.
  graveyard.clear();
  componentGraveyard.clear();
  current = nullptr;
}

Engine& Engine::Get() {
  assert(current && "no Engine: create one first");
  return *current;
}

bool Engine::Exists() {
  return current != nullptr;
}

FrameHooks& FrameHooks::Get() {
  // A function-local static outlives any single Engine and is built on first use, so modules may
  // register before an engine exists and their hooks serve later engines too.
  static FrameHooks hooks;
  return hooks;
}

// Registration order is the call order within each phase, and a second registration is ignored.
// The pointer is not owned: remove the system before it dies, but not from inside one of its
// hooks, since Step is then walking this vector.
void Engine::AddSystem(EngineSystem* system) {
  if (std::find(systems.begin(), systems.end(), system) == systems.end()) systems.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  std::erase(systems, system);
}

// ---------------------------------------------------------------- frame

void Engine::Step() {
  const auto now = std::chrono::steady_clock::now();
  const double wall = std::chrono::duration<double>(now - startClock).count();
  // A positive fixedDeltaTime replaces the measured frame time, whatever the real clock says.
  const double real = config.fixedDeltaTime > 0 ? config.fixedDeltaTime
                                                : std::chrono::duration<double>(now - lastClock).count();
  // Updated in fixed-time mode too, so switching to the real clock measures one frame rather than
  // all the time since start-up.
  lastClock = now;
  Time::Advance(real, wall);

  for (auto* s : systems) s->DispatchInput();

  // The remainder carries over between frames. With frames of 1/60 s and steps of 0.02 s, the
  // first frame reaches 0.0167 and runs no step; the second reaches 0.0333, runs one and leaves
  // 0.0133. Six frames add up to 0.1 s and give five steps.
  fixedAccumulator += Time::deltaTime();
  // Rounding can leave the sum a hair below a full step, as on the sixth frame of that example;
  // the tolerance lets the step run then instead of a frame late. The accumulator may end slightly
  // below zero.
  constexpr double EPS = 1e-7;
  while (fixedAccumulator + EPS >= Time::FIXED_DELTA) {
    fixedAccumulator -= Time::FIXED_DELTA;
    for (auto* s : systems) s->FixedStep(Time::FIXED_DELTA);
  }

  RunStarts();
  RunUpdates();
  for (auto& hook : FrameHooks::Get().timers) hook();
  routines->Run();
  for (auto& hook : FrameHooks::Get().tweens) hook();
  RunLateUpdates();
  for (auto& hook : FrameHooks::Get().afterUpdate) hook();
  for (auto* s : systems) s->Render();

  // These three can all kill objects, so they come before the update lists are purged and the
  // graveyards freed.
  RunDeferredDestroys();
  ProgressSceneLoads();
  FinishUnloads();

  // Anything freed with the graveyard reads as destroyed first (an object made under a dying
  // parent by a late hook was never destroyed itself), so that no update entry outlives it.
  for (const auto& dead : graveyard)
    dead->VisitTree(true, [](const Object& o) {
      for (const auto& c : o.comps) c->life->alive = false;
      o.life->alive = false;
      return true;
    });
  // Drop update entries of destroyed components and of types without the hook, then free the dead.
  auto stale = [](Component* c, std::uint8_t hook) { return !c->life->alive || !(c->hooks & hook); };
  std::erase_if(updaters, [&](Component* c) { return stale(c, Component::HOOK_UPDATE); });
  std::erase_if(lateUpdaters, [&](Component* c) { return stale(c, Component::HOOK_LATE_UPDATE); });
  componentGraveyard.clear();
  graveyard.clear();
  sceneGraveyard.clear();

  // The dead are already freed here, so a system must not keep a plain pointer to an object
  // destroyed this frame for use in EndFrame.
  for (auto* s : systems) s->EndFrame();
  FreeMemory::ReleaseIfAsked();
}

void Engine::StepFrames(int frames) {
  // A quit requested during a frame lets that frame finish; no further one begins.
  for (int i = 0; i < frames && !quitRequested; ++i) Step();
}

// Walks by index because OnStart can append to startQueue and reallocate it.
void Engine::RunStarts() {
  // OnStart may enable more components; they start in this same phase.
  for (size_t i = 0; i < startQueue.size(); ++i) {
    Component* c = startQueue[i].Get();
    if (!c) continue;
    // Cleared even if the component is skipped below. One that was disabled before its start loses
    // this entry, and EnableComponent can then queue it again.
    c->startQueued = false;
    if (c->started || !c->enableCalled) continue;
    // Set before the hook, so disabling and re-enabling inside OnStart does not queue a second
    // start.
    c->started = true;
    c->OnStart();
  }
  startQueue.clear();
}

void Engine::RunUpdates() {
  RunEveryFrame(updaters, Component::HOOK_UPDATE, &Component::OnUpdate);
}

void Engine::RunLateUpdates() {
  RunEveryFrame(lateUpdaters, Component::HOOK_LATE_UPDATE, &Component::OnLateUpdate);
}

// Components created during the phase join from the next frame; they have not started yet anyway.
void Engine::RunEveryFrame(const std::vector<Component*>& list, std::uint8_t hook,
                           void (Component::*call)()) {
  // The size is read once, but entries are fetched by index, as a hook that creates components may
  // reallocate the list. Step removes entries only after the phases, so a component destroyed in
  // mid-phase is still readable and fails the alive test.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if ((c->hooks & hook) && c->started && c->enableCalled && c->life->alive) (c->*call)();
  }
}

// Setting the same value again calls no hooks. The flag changes first, so OnPause sees the new
// state. Step does not test it: frames go on while paused.
void Engine::SetPaused(bool pause) {
  if (pause == paused) return;
  paused = pause;
  BroadcastToActive([pause](Component& c) { c.OnPause(pause); });
  for (auto* s : systems) s->OnPause(pause);
}

void Engine::Quit() {
  if (quitRequested) return;
  // Set before the broadcast, so an OnQuit hook that calls Quit again returns at once.
  quitRequested = true;
  BroadcastToActive([](Component& c) { c.OnQuit(); });
}

// Every created component on an active object, enabled or not; a hook may destroy others.
void Engine::BroadcastToActive(const std::function<void(Component&)>& hook) {
  // Handles are gathered before any hook runs, since a hook that creates or destroys objects would
  // change the lists VisitObjects is walking.
  std::vector<Ref<Component>> targets;
  VisitObjects(false, [&](const Object& o) {
    for (const auto& c : o.components())
      if (c->created) targets.push_back(c->Self());
    return true;
  });
  for (auto& c : targets)
    if (c) hook(*c);
}

// ---------------------------------------------------------------- objects

std::vector<std::unique_ptr<Object>>& Engine::SiblingsOf(Object* o) {
  // One list owns an object: its parent's children, or its scene's roots when it has no parent.
  // The answer depends on parentTransform and ownerScene, so look it up before changing either.
  if (o->xform.parentTransform) return o->xform.parentTransform->children;
  assert(o->ownerScene);
  return o->ownerScene->roots;
}

void Engine::SetSceneOfTree(Object* o, Scene* scene) {
  // Includes inactive objects, as each one carries its own ownerScene pointer and none may keep
  // the old one.
  o->VisitTree(true, [scene](const Object& x) {
    const_cast<Object&>(x).ownerScene = scene;
    return true;
  });
}

// With a parent, the new object takes the parent's scene, so a child of a staged object is staged
// too. It is linked into its owning list before RefreshActive, which reads the parent or scene to
// decide whether it is active.
Object* Engine::CreateObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<Object>(new Object(std::move(name)));
  Object* o = owned.get();
  if (parent) {
    o->ownerScene = parent->owner->ownerScene;
    o->xform.parentTransform = parent;
    parent->children.push_back(std::move(owned));
  } else {
    o->ownerScene = activeScene ? activeScene : scenes.front().get();
    o->ownerScene->roots.push_back(std::move(owned));
  }
  RefreshActive(o);
  return o;
}

Object* Engine::CreateStagedObject(std::string name) {
  auto owned = std::unique_ptr<Object>(new Object(std::move(name)));
  Object* o = owned.get();
  o->ownerScene = staging.get();
  staging->roots.push_back(std::move(owned));
  return o;
}

// Moves a root out of staging with its whole tree. A parent decides the scene and the scene
// argument is then ignored; without either, the active scene takes the tree.
void Engine::AttachStaged(Object* root, Transform* parent, Scene* scene) {
  assert(root->ownerScene == staging.get() && !root->xform.parentTransform);
  auto owned = DetachObject(root);
  if (parent) {
    SetSceneOfTree(root, parent->owner->ownerScene);
    root->xform.parentTransform = parent;
    parent->children.push_back(std::move(owned));
  } else {
    Scene* target = scene ? scene : activeScene;
    SetSceneOfTree(root, target);
    target->roots.push_back(std::move(owned));
  }
  root->xform.MarkDirty();
  // Comes last because it can fire OnCreate and OnEnable throughout the tree, and those hooks must
  // find the final parent and scene in place.
  RefreshActive(root);
}

// The returned pointer is the sole owner, so dropping it frees the whole subtree. ownerScene is
// left as it was; a caller that moves the object to another scene must update it.
std::unique_ptr<Object> Engine::DetachObject(Object* o) {
  auto& siblings = SiblingsOf(o);
  auto it = std::find_if(siblings.begin(), siblings.end(), [o](const auto& p) { return p.get() == o; });
  assert(it != siblings.end());
  auto owned = std::move(*it);
  siblings.erase(it);
  o->xform.parentTransform = nullptr;
  return owned;
}

void Engine::RefreshActive(Object* o) {
  const Transform* parent = o->xform.parentTransform;
  // An object is active when its own flag is set, it is not destroyed, and its parent is active
  // or, for a root, its scene is loaded. If the result matches hierActive the cascade stops: a
  // flagged child under an inactive parent stays inactive and gets no hooks.
  const bool should = o->activeFlag && !o->destroyed &&
                      (parent ? parent->owner->hierActive : (o->ownerScene && o->ownerScene->loaded));
  if (should == o->hierActive) return;
  if (should)
    ActivateTree(o);
  else
    DeactivateTree(o);
}

void Engine::ActivateTree(Object* o) {
  // Set before the hooks, so one that deactivates the object takes effect at once; the checks
  // below then end this pass.
  o->hierActive = true;
  for (auto& ref : Snapshot(o->comps)) {
    Component* c = ref.Get();
    if (!c || c->destroying) continue;
    if (!o->hierActive) return;  // a hook deactivated it again
    if (!c->created) {
      // Marked first, so OnCreate runs once even if the hook toggles the object. It runs for
      // disabled components too; only OnEnable depends on enabledFlag.
      c->created = true;
      c->OnCreate();
    }
    // OnCreate may have destroyed, disabled or already enabled this component, or deactivated its
    // object, so everything is tested again.
    if (ref && c->enabledFlag && o->hierActive && !c->enableCalled) EnableComponent(c);
  }
  for (auto& child : Snapshot(o->xform.children)) {
    if (!o->hierActive) return;
    if (child) RefreshActive(child.Get());
  }
}

// Hooks run on the object's own components before its children's. Routines stop for disabled
// components as well, and ActivateTree does not restart them; DisableComponent alone leaves them
// running.
void Engine::DeactivateTree(Object* o) {
  o->hierActive = false;
  for (auto& ref : Snapshot(o->comps)) {
    Component* c = ref.Get();
    if (!c) continue;
    if (c->enableCalled) DisableComponent(c);
    routines->StopAll(c);
  }
  for (auto& child : Snapshot(o->xform.children))
    if (child && child->hierActive) DeactivateTree(child.Get());
}

void Engine::EnableComponent(Component* c) {
  c->enableCalled = true;
  // Queued before OnEnable, so starts follow the order of enabling even when OnEnable enables
  // other components. The flag prevents a second entry when a component is toggled before it
  // starts.
  if (!c->started && !c->startQueued) {
    c->startQueued = true;
    startQueue.push_back(c->Self());
  }
  c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
  // A pending start entry stays in the queue; RunStarts drops it if the component is still
  // disabled by then.
  c->enableCalled = false;
  c->OnDisable();
}

// A component enters both lists whatever hooks it has. RunEveryFrame tests the hook bits on each
// call, and Step removes entries without the bit at the end of the frame.
void Engine::RegisterComponent(Component* c) {
  updaters.push_back(c);
  lateUpdaters.push_back(c);
}

void Engine::Destroy(Object* o, float delay) {
  if (!o || o->destroyed) return;
  const double due = Time::time() + std::max(0.f, delay);
  // A repeated request can only bring the end forward. Destroy(o, 5) at time 10 is due at 15;
  // Destroy(o, 1) at time 12 moves that to 13; a later request for 15.5 changes nothing.
  if (o->destroyQueued) {
    for (auto& d : destroyQueue)
      if (d.object.Get() == o) d.dueTime = std::min(d.dueTime, due);
    return;
  }
  o->destroyQueued = true;
  destroyQueue.push_back({o->Self(), {}, due});
}

void Engine::Destroy(Component* c, float delay) {
  if (!c || c->destroying) return;
  // Repeated requests each add an entry; once the first has destroyed the component, the others
  // have no effect. A negative delay counts as zero.
  destroyQueue.push_back({{}, c->Self(), Time::time() + std::max(0.f, delay)});
}

void Engine::RunDeferredDestroys() {
  if (destroyQueue.empty()) return;
  const double now = Time::time();
  std::vector<PendingDestroy> later;
  // Destroys requested by OnDestroy hooks with no delay take effect in this same pass.
  for (size_t i = 0; i < destroyQueue.size(); ++i) {
    // A copy, because DestroyNow runs hooks that may append to destroyQueue and move its storage.
    PendingDestroy d = destroyQueue[i];
    if (d.dueTime > now + 1e-9) {
      later.push_back(std::move(d));
      continue;
    }
    if (Object* o = d.object.Get()) {
      o->destroyQueued = false;
      DestroyNow(o);
    } else if (Component* c = d.component.Get()) {
      DestroyNow(c);
    }
  }
  // The loop also reached entries that hooks appended, so those not yet due are in later as well.
  destroyQueue = std::move(later);
}

void Engine::DestroyComponentHooks(Component* c) {
  // Set first, so a nested destroy of the same component returns early. OnDestroy is paired with
  // OnCreate: a component that was never created does not get it. Routines stop afterwards, which
  // also catches any that OnDestroy started.
  c->destroying = true;
  if (c->created) c->OnDestroy();
  routines->StopAll(c);
  c->life->alive = false;
  // Moved out first, so a callback that touches the component's list cannot disturb this loop.
  // Callbacks run once the component already counts as dead.
  auto callbacks = std::move(c->destroyCallbacks);
  for (auto& fn : callbacks) fn();
}

// Goes from parent to children and marks the object dead last, so handles to it still work while
// its descendants' hooks run.
void Engine::DestroyTreeHooks(Object* o) {
  o->destroyed = true;
  for (auto& ref : Snapshot(o->comps))
    if (Component* c = ref.Get(); c && !c->destroying) DestroyComponentHooks(c);
  for (auto& child : Snapshot(o->xform.children))
    if (child) DestroyTreeHooks(child.Get());
  o->life->alive = false;
}

void Engine::DestroyNow(Object* o) {
  if (!o || o->destroyed) return;
  // Set before any hook, so nested calls return early and RefreshActive cannot activate the object
  // again. The whole tree then gets OnDisable before the first OnDestroy.
  o->destroyed = true;
  if (o->hierActive) DeactivateTree(o);
  DestroyTreeHooks(o);
  // The tree goes over in one piece, with its children still attached, and its memory stays valid
  // until the graveyard is freed.
  graveyard.push_back(DetachObject(o));
}

void Engine::DestroyNow(Component* c) {
  if (!c || c->destroying) return;
  if (c->enableCalled) DisableComponent(c);
  DestroyComponentHooks(c);
  auto& list = c->owner->comps;
  // Searched only after the hooks have run, since they may have added or removed components and
  // invalidated an earlier iterator.
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    componentGraveyard.push_back(std::move(*it));
    list.erase(it);
  }
}

void Engine::KeepAcrossLoads(Object* o) {
  if (!o || o->destroyed) return;
  if (o->xform.parentTransform) {
    LogWarning("KeepAcrossLoads only works for root objects: keeping the root of '" + o->name() + "'.");
    o = &o->xform.root()->object();
  }
  if (o->ownerScene == kept.get()) return;
  // Detaching needs the old ownerScene to find the owning list, so it comes before SetSceneOfTree.
  auto owned = DetachObject(o);
  SetSceneOfTree(o, kept.get());
  kept->roots.push_back(std::move(owned));
  // The kept scene counts as loaded, so an object moved out of a scene still being built becomes
  // active here.
  RefreshActive(o);
}

bool Engine::IsKeptAcrossLoads(const Object* o) const {
  return o && o->ownerScene == kept.get();
}

// ---------------------------------------------------------------- scenes

Scene* Engine::GetSceneByBuildIndex(int buildIndex) const {
  for (const auto& s : scenes)
    if (s->loaded && s->index == buildIndex && buildIndex >= 0) return s.get();
  return nullptr;
}

Scene* Engine::GetSceneByName(const std::string& name) const {
  for (const auto& s : scenes)
    if (s->loaded && s->sceneName == name) return s.get();
  return nullptr;
}

int Engine::sceneCount() const {
  int n = 0;
  for (const auto& s : scenes) n += s->loaded ? 1 : 0;
  return n;
}

Scene* Engine::GetSceneAt(int index) const {
  // The index counts loaded scenes only and drops by one at each. For index 1, the first loaded
  // scene lowers it to 0 and the second is returned.
  for (const auto& s : scenes)
    if (s->loaded && index-- == 0) return s.get();
  return nullptr;
}

bool Engine::SetActiveScene(Scene* scene) {
  // The kept scene is loaded but can never be made active, so new objects do not become persistent
  // by accident.
  if (!scene || !scene->loaded || scene == kept.get()) return false;
  if (scene != activeScene) ChangeActiveScene(scene);
  return true;
}

void Engine::ChangeActiveScene(Scene* next) {
  Scene* previous = activeScene;
  // Assigned before the event, so listeners that create objects put them in the new scene. next is
  // null when UnloadSceneNow finds no other loaded scene.
  activeScene = next;
  activeSceneChanged.Invoke(ActiveSceneChange{previous, next});
}

std::unique_ptr<Scene> Engine::BuildScene(int buildIndex, std::string& error) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.size())) {
    error = "no scene with build index " + std::to_string(buildIndex) + " (the build list has " +
            std::to_string(buildList.size()) + ")";
    return nullptr;
  }
  const std::string& path = buildList[static_cast<size_t>(buildIndex)];
  std::string name = path;
  // "scenes/menu.json" becomes "menu.json" here and "menu" on the next line.
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
  auto scene = std::make_unique<Scene>(name, buildIndex, path);
  if (!sceneBuilder) {
    error = "no scene builder is set";
    return nullptr;
  }
  // Objects built while the scene is not loaded see no hooks; loading runs them.
  Scene* previousActive = activeScene;
  // Swapped without raising activeSceneChanged, so that objects the builder creates without a
  // parent land in the new scene.
  activeScene = scene.get();
  error = sceneBuilder(*scene, path);
  activeScene = previousActive;
  if (!error.empty()) {
    // The graveyard is freed at the end of the frame, after the update lists forget the dead.
    for (auto& root : Snapshot(scene->roots))
      if (root) DestroyNow(root.Get());
    return nullptr;
  }
  return scene;
}

std::shared_ptr<AsyncOperation> Engine::LoadScene(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  PendingLoad load{buildIndex, mode, false, op, nullptr, 0, {}};
  // Building happens at once, so a bad index or a builder error is reported on an operation that
  // is already finished when the caller gets it. Activation waits for ProgressSceneLoads.
  load.scene = BuildScene(buildIndex, load.error);
  if (!load.scene) {
    LogError("Scene load failed: " + load.error);
    op->Finish(load.error);
    return op;
  }
  loads.push_back(std::move(load));
  return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  // Nothing is built yet, so errors show up later through the operation. The minimum of one frame
  // keeps zero or negative settings from breaking the countdown.
  loads.push_back(PendingLoad{buildIndex, mode, true, op, nullptr, std::max(1, config.asyncLoadFrames), {}});
  return op;
}

// Skips the load queue: in single mode the other scenes are unloaded, and in either mode hooks and
// events have run, before this returns. build reports success with an empty string, and error is
// written only on failure.
Scene* Engine::LoadSceneNow(const std::string& name, const std::function<std::string(Scene&)>& build,
                            LoadSceneMode mode, std::string* error) {
  auto scene = std::make_unique<Scene>(name, -1, "");
  Scene* previousActive = activeScene;
  activeScene = scene.get();
  std::string err = build(*scene);
  activeScene = previousActive;
  if (!err.empty()) {
    LogError("Scene load failed: " + err);
    if (error) *error = err;
    for (auto& root : Snapshot(scene->roots))
      if (root) DestroyNow(root.Get());
    return nullptr;
  }
  PendingLoad load{-1, mode, false, std::make_shared<AsyncOperation>(), std::move(scene), 0, {}};
  Scene* result = load.scene.get();
  FinishSceneLoad(load);
  return result;
}

void Engine::ProgressSceneLoads() {
  // Immediate loads finish at the end of the frame that asked; asynchronous ones one at a time.
  for (size_t i = 0; i < loads.size();) {
    PendingLoad& load = loads[i];
    if (load.async) {
      // An asynchronous load waits while another stands before it. When that one finishes and is
      // erased, the next slides into its slot and takes its first step in the same frame.
      if (i > 0 && loads[i - 1].async) {
        ++i;
        continue;
      }
      if (!load.scene && load.error.empty()) {
        load.scene = BuildScene(load.buildIndex, load.error);
        if (!load.scene) {
          LogError("Scene load failed: " + load.error);
          auto op = load.op;
          std::string error = std::move(load.error);  // load dies with the erase
          loads.erase(loads.begin() + static_cast<std::ptrdiff_t>(i));
          op->Finish(error);
          continue;
        }
      }
      const int total = std::max(1, config.asyncLoadFrames);
      --load.framesLeft;
      // With three frames the progress reads 1/3, 2/3 and then 1, and the scene is finished in
      // that last frame.
      load.op->SetProgress(static_cast<float>(total - load.framesLeft) / static_cast<float>(total));
      if (load.framesLeft > 0) {
        ++i;
        continue;
      }
    }
    // Taken out of the list before finishing, because hooks and listeners may request more loads
    // and reallocate it. i stays put, so the entry that moved up is handled next, and an immediate
    // load requested meanwhile finishes in this pass.
    PendingLoad done = std::move(load);
    loads.erase(loads.begin() + static_cast<std::ptrdiff_t>(i));
    FinishSceneLoad(done);
  }
}

void Engine::FinishSceneLoad(PendingLoad& load) {
  FreeMemory::ReleaseAfterFrame();  // the scene's file and its parse are gone
  Scene* scene = load.scene.get();
  Scene* previous = activeScene;
  if (load.mode == LoadSceneMode::Single) {
    // The new scene is active while the old ones unload, so that objects their hooks create land
    // in it; the change is raised once, from the old active scene to the new one.
    activeScene = scene;
    // Collected first because UnloadSceneNow erases from scenes. The new scene is not in that list
    // yet, so it is not unloaded.
    std::vector<Scene*> old;
    for (auto& s : scenes)
      if (s->loaded) old.push_back(s.get());
    for (Scene* s : old) UnloadSceneNow(s);
  }
  scenes.push_back(std::move(load.scene));
  // Must precede RefreshActive, which leaves the roots of an unloaded scene inactive.
  scene->loaded = true;
  if (load.mode == LoadSceneMode::Single) {
    // previous has been unloaded but still sits in sceneGraveyard, so listeners can read it until
    // the end of the frame. They run before the new scene's objects get OnCreate.
    if (previous != scene) activeSceneChanged.Invoke(ActiveSceneChange{previous, scene});
  } else if (!activeScene) {
    ChangeActiveScene(scene);
  }
  for (auto& root : Snapshot(scene->roots))
    if (root) RefreshActive(root.Get());
  RequiredNames::CheckScene(*scene);
  sceneLoaded.Invoke(scene);
  load.op->Finish();
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  Scene* scene = GetSceneByBuildIndex(buildIndex);
  if (!scene || scene->unloading) {
    LogWarning("UnloadSceneAsync: scene " + std::to_string(buildIndex) + " is not loaded.");
    op->Finish("scene not loaded");
    return op;
  }
  int staying = 0;
  // Scenes already on their way out do not count. With two loaded, the first request passes and a
  // request for the other is refused.
  for (const auto& s : scenes) staying += s->loaded && !s->unloading ? 1 : 0;
  if (staying <= 1) {
    LogWarning(
        "UnloadSceneAsync: scene " + std::to_string(buildIndex) +
        " is the last loaded scene; load another one first or load this one's replacement in single mode.");
    op->Finish("last loaded scene");
    return op;
  }
  scene->unloading = true;
  // A request made during frame 10 is due in frame 11, so the scene lives through one more full
  // frame.
  unloads.push_back({scene, op, Time::frameCount() + 1});
  return op;
}

void Engine::FinishUnloads() {
  for (size_t i = 0; i < unloads.size();) {
    if (unloads[i].dueFrame > Time::frameCount()) {
      ++i;
      continue;
    }
    // Copied and erased first: UnloadSceneNow finishes every entry it finds for the scene, and
    // would otherwise complete this operation too.
    PendingUnload u = unloads[i];
    unloads.erase(unloads.begin() + static_cast<std::ptrdiff_t>(i));
    UnloadSceneNow(u.scene);
    u.op->SetProgress(1.f);
    u.op->Finish();
  }
}

void Engine::UnloadSceneNow(Scene* scene) {
  if (!scene->loaded) return;
  // Another scene becomes active first, so that objects made by OnDisable/OnDestroy go there.
  if (scene == activeScene) {
    Scene* next = nullptr;
    for (auto& s : scenes)
      if (s->loaded && s.get() != scene && !s->unloading) {
        next = s.get();
        break;
      }
    // Falls back to a scene that is itself waiting to unload, rather than leaving no active scene.
    for (auto& s : scenes)
      if (!next && s->loaded && s.get() != scene) next = s.get();
    ChangeActiveScene(next);
  }
  // Objects made in the scene by those hooks are destroyed too: none may be freed with the scene
  // while the update lists still know their components.
  for (bool any = true; any;) {
    any = false;
    for (auto& root : Snapshot(scene->roots))
      if (root && !root->destroyed) {
        DestroyNow(root.Get());
        any = true;
      }
  }
  scene->loaded = false;
  auto it = std::find_if(scenes.begin(), scenes.end(), [scene](const auto& s) { return s.get() == scene; });
  // Destroyed objects still point at their scene until the end of the frame.
  sceneGraveyard.push_back(std::move(*it));
  scenes.erase(it);
  // A pending unload of this scene is done now; its entry must not outlive the scene.
  std::vector<std::shared_ptr<AsyncOperation>> finished;
  for (size_t i = 0; i < unloads.size();) {
    if (unloads[i].scene != scene) {
      ++i;
      continue;
    }
    finished.push_back(unloads[i].op);
    unloads.erase(unloads.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (auto& op : finished) {
    op->SetProgress(1.f);
    op->Finish();
  }
}

// ---------------------------------------------------------------- finding

Object* FindWithTag(std::string_view tag) {
  // Returning false from the visitor ends the walk, so the first active match in visiting order
  // wins.
  Object* found = nullptr;
  Engine::Get().VisitObjects(false, [&](const Object& o) {
    if (o.CompareTag(tag)) found = const_cast<Object*>(&o);
    return found == nullptr;
  });
  return found;
}

std::vector<Object*> FindAllWithTag(std::string_view tag) {
  std::vector<Object*> out;
  Engine::Get().VisitObjects(false, [&](const Object& o) {
    if (o.CompareTag(tag)) out.push_back(const_cast<Object*>(&o));
    return true;
  });
  return out;
}

Object* FindObject(std::string_view name) {
  Object* found = nullptr;
  Engine::Get().VisitObjects(false, [&](const Object& o) {
    if (o.name() == name) found = const_cast<Object*>(&o);
    return found == nullptr;
  });
  return found;
}

Object* CreateObject(std::string name, Transform* parent) {
  return Engine::Get().CreateObject(std::move(name), parent);
}
void Destroy(Object* object, float delay) {
  Engine::Get().Destroy(object, delay);
}
void Destroy(Component* component, float delay) {
  Engine::Get().Destroy(component, delay);
}
void DestroyNow(Object* object) {
  Engine::Get().DestroyNow(object);
}
void DestroyNow(Component* component) {
  Engine::Get().DestroyNow(component);
}
void KeepAcrossLoads(Object* object) {
  Engine::Get().KeepAcrossLoads(object);
}

// Compares whole stems with exact case, so "menu" does not match "scenes/menu2.json". Only the
// last extension is dropped, and the first of several equal stems wins.
int Engine::FindBuildIndex(const std::vector<std::string>& list, std::string_view stem) {
  for (size_t i = 0; i < list.size(); ++i)
    if (std::filesystem::path(list[i]).stem() == stem) return static_cast<int>(i);
  return -1;
}

}  // namespace tr
