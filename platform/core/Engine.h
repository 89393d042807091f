#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace tr {

class RoutineScheduler;

struct EngineConfig {
  bool headless = true;
  double fixedDeltaTime = 1.0 / 60.0;  // headless frame time; 0 measures the real clock
  std::uint64_t seed = 0;              // 0 leaves the generator's default seed
  int asyncLoadFrames = 3;             // frames an asynchronous scene load takes
};

// A service above the core that takes part in the frame (input, physics, render, audio, store).
// Each hook runs in its place of the frame; see Engine::Step.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void DispatchInput() {}
  virtual void FixedStep(float dt) { (void)dt; }
  virtual void Render() {}
  virtual void EndFrame() {}
  virtual void OnPause(bool paused) { (void)paused; }
  virtual void Shutdown() {}
};

// Frame phases served by engine modules that sit beside the core (streams, tweens); each module
// adds its calls once. reset runs when an engine starts and when it shuts down.
struct FrameHooks {
  std::vector<std::function<void()>> timers;       // after OnUpdate
  std::vector<std::function<void()>> tweens;       // after routines
  std::vector<std::function<void()>> afterUpdate;  // after OnLateUpdate
  std::vector<std::function<void()>> reset;
  static FrameHooks& Get();
};

struct ActiveSceneChange {
  Scene* previous;
  Scene* next;
};

// The engine: owns every scene and object, and runs the frame loop. There is one at a time;
// tests make a fresh one per case.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static bool Exists();

  // One frame, in this order: time → input → physics (fixed 0.02 s steps of scaled time) →
  // pending OnStart → OnUpdate → timers and per-frame streams → routines → tweens →
  // OnLateUpdate and after-update streams → render → deferred destroys and finished scene loads.
  void Step();
  void StepFrames(int frames);
  void SetFixedDeltaTime(double dt) { config.fixedDeltaTime = dt; }
  const EngineConfig& Config() const { return config; }

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // Application state.
  void SetPaused(bool paused);
  bool Paused() const { return paused; }
  void Quit();  // OnQuit on every component, then the loop ends
  bool QuitRequested() const { return quitRequested; }

  // ---- objects ----
  Object* CreateObject(std::string name, Transform* parent = nullptr);
  // An object that no hook sees until Attach; loaders and copiers build trees this way.
  Object* CreateStagedObject(std::string name);
  void AttachStaged(Object* root, Transform* parent, Scene* scene = nullptr);
  void Destroy(Object* object, float delaySeconds = 0.f);
  void Destroy(Component* component, float delaySeconds = 0.f);
  void DestroyNow(Object* object);
  void DestroyNow(Component* component);
  void KeepAcrossLoads(Object* object);
  bool IsKeptAcrossLoads(const Object* object) const;

  // Visits every object of the loaded scenes (load order, then hierarchy order), then the kept ones.
  template <class F>
  void VisitObjects(bool includeInactive, F&& visit) const {
    for (const auto& scene : scenes) {
      if (!scene->loaded) continue;
      for (const auto& root : scene->roots)
        if (!root->VisitTree(includeInactive, visit)) return;
    }
    for (const auto& root : kept->roots)
      if (!root->VisitTree(includeInactive, visit)) return;
  }

  // ---- scenes ----
  void SetBuildList(std::vector<std::string> scenePaths) { buildList = std::move(scenePaths); }
  const std::vector<std::string>& BuildList() const { return buildList; }
  // The build index of the scene whose file stem is `stem` ("menu" for "scenes/menu.json"), or -1.
  static int FindBuildIndex(const std::vector<std::string>& list, std::string_view stem);
  int BuildIndexOf(std::string_view stem) const { return FindBuildIndex(buildList, stem); }
  void SetSceneBuilder(SceneBuilder builder) { sceneBuilder = std::move(builder); }
  // Completes at the end of this frame: its objects are created then, and start next frame.
  std::shared_ptr<AsyncOperation> LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Progresses over asyncLoadFrames frames; loads run one after another in request order.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
  // Builds a scene from an in-memory description at once (tests, tools).
  Scene* LoadSceneNow(const std::string& name, const std::function<std::string(Scene&)>& build,
                      LoadSceneMode mode = LoadSceneMode::Single, std::string* error = nullptr);
  Scene* GetActiveScene() const { return activeScene; }
  // Returns false when scene is not loaded. Setting the active scene again raises nothing.
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByBuildIndex(int buildIndex) const;
  Scene* GetSceneByName(const std::string& name) const;
  int sceneCount() const;
  Scene* GetSceneAt(int index) const;
  Scene* KeptScene() const { return kept.get(); }
  Event<ActiveSceneChange> activeSceneChanged;
  // Raised once a loaded scene's objects are created, after the check of the names its components
  // want (RequiredNames).
  Event<Scene*> sceneLoaded;

  RoutineScheduler& Routines() { return *routines; }

 private:
  friend class Object;
  friend class Component;
  friend class Transform;

  struct PendingLoad {
    int buildIndex;
    LoadSceneMode mode;
    bool async;
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> scene;  // built, waiting to be loaded
    int framesLeft = 0;
    std::string error;
  };
  struct PendingUnload {
    Scene* scene;
    std::shared_ptr<AsyncOperation> op;
    std::int64_t dueFrame;
  };
  struct PendingDestroy {
    Ref<Object> object;
    Ref<Component> component;
    double dueTime;
  };

  // Activation cascade: brings o and its subtree in line with its own flags and its parent.
  void RefreshActive(Object* o);
  void ActivateTree(Object* o);
  void DeactivateTree(Object* o);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void RegisterComponent(Component* c);
  void DestroyTreeHooks(Object* o);
  void DestroyComponentHooks(Component* c);
  void ReleaseObject(std::unique_ptr<Object> o);
  std::unique_ptr<Object> DetachObject(Object* o);
  std::vector<std::unique_ptr<Object>>& SiblingsOf(Object* o);
  static void SetSceneOfTree(Object* o, Scene* scene);

  void BroadcastToActive(const std::function<void(Component&)>& hook);
  void RunStarts();
  void RunUpdates();
  void RunEveryFrame(const std::vector<Component*>& list, std::uint8_t hook, void (Component::*call)());
  void RunLateUpdates();
  void RunDeferredDestroys();
  void ProgressSceneLoads();
  void FinishSceneLoad(PendingLoad& load);
  void FinishUnloads();
  void UnloadSceneNow(Scene* scene);
  std::unique_ptr<Scene> BuildScene(int buildIndex, std::string& error);
  void ChangeActiveScene(Scene* next);

  EngineConfig config;
  std::chrono::steady_clock::time_point startClock = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastClock = startClock;
  double fixedAccumulator = 0.0;
  bool paused = false;
  bool quitRequested = false;
  bool shuttingDown = false;

  std::vector<EngineSystem*> systems;
  std::vector<std::unique_ptr<Scene>> scenes;  // load order
  std::unique_ptr<Scene> kept = std::make_unique<Scene>("KeptAcrossLoads", -1, "");
  std::unique_ptr<Scene> staging = std::make_unique<Scene>("Staging", -1, "");
  Scene* activeScene = nullptr;
  std::vector<std::string> buildList;
  SceneBuilder sceneBuilder;
  std::vector<PendingLoad> loads;
  std::vector<PendingUnload> unloads;

  std::vector<Component*> updaters;  // creation order; null where destroyed
  std::vector<Component*> lateUpdaters;
  std::vector<Ref<Component>> startQueue;
  std::vector<PendingDestroy> destroyQueue;
  std::vector<std::unique_ptr<Object>> graveyard;  // destroyed, freed at the end of the frame
  std::vector<std::unique_ptr<Component>> componentGraveyard;
  std::vector<std::unique_ptr<Scene>> sceneGraveyard;
  std::unique_ptr<RoutineScheduler> routines;
};

// ---- the engine's free functions, for game code ----
Object* CreateObject(std::string name, Transform* parent = nullptr);
void Destroy(Object* object, float delaySeconds = 0.f);
void Destroy(Component* component, float delaySeconds = 0.f);
void DestroyNow(Object* object);
void DestroyNow(Component* component);
void KeepAcrossLoads(Object* object);

// Every component of type T in the loaded scenes (load order, then hierarchy order).
template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
  std::vector<T*> out;
  Engine::Get().VisitObjects(includeInactive, [&](const Object& o) {
    for (const auto& c : o.components())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return true;
  });
  return out;
}
// The first T on an active object, or nullptr.
template <class T>
T* FindFirst() {
  T* found = nullptr;
  Engine::Get().VisitObjects(false, [&](const Object& o) {
    for (const auto& c : o.components())
      if ((found = dynamic_cast<T*>(c.get()))) return false;
    return true;
  });
  return found;
}
Object* FindWithTag(std::string_view tag);
std::vector<Object*> FindAllWithTag(std::string_view tag);
Object* FindObject(std::string_view name);  // first active object with this name

}  // namespace tr
