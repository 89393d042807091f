#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace tr::test {

// Every hook call of every Recorder, as "label.Hook", in call order.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// A component that writes each hook it receives to the journal, then runs its optional action
// (so a test can make a hook destroy, enable or create something).
class Recorder : public Component {
 public:
  explicit Recorder(std::string label = {}) : label(std::move(label)) {}

  std::function<void(std::string_view hook)> action;
  int updates = 0;

  void OnCreate() override { Note("OnCreate"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnStart() override { Note("OnStart"); }
  void OnUpdate() override {
    ++updates;
    Note("OnUpdate");
  }
  void OnLateUpdate() override { Note("OnLateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnPause(bool paused) override { Note(paused ? "OnPause(true)" : "OnPause(false)"); }
  void OnQuit() override { Note("OnQuit"); }

  const std::string& Label() const { return label.empty() ? object().name() : label; }

 private:
  void Note(std::string_view hook) {
    Journal().push_back(Label() + "." + std::string(hook));
    if (action) action(hook);
  }
  std::string label;
};

using Lines = std::vector<std::string>;

// A fresh headless engine per test, a clean journal and an unscripted random source.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    Journal().clear();
    Random::ClearScript();
  }
  ~EngineTest() override {
    engine.reset();
    Journal().clear();
    Random::ClearScript();
  }

  void Step(int frames = 1) { engine->StepFrames(frames); }
  // The journal since the last Take.
  static Lines Take() {
    Lines out = std::move(Journal());
    Journal().clear();
    return out;
  }
  static Object* Make(std::string name, Object* parent = nullptr) {
    return CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
  }
  static Recorder* Rec(Object* o, std::string label = {}) {
    return o->AddComponent<Recorder>(std::move(label));
  }

  // Scenes by build index: each path builds with the function given for it (by default one root
  // object named after the scene, with a Recorder).
  void UseScenes(std::vector<std::string> paths,
                 std::map<std::string, std::function<std::string()>> builds = {}) {
    engine->SetBuildList(std::move(paths));
    engine->SetSceneBuilder(
        [builds = std::move(builds)](Scene& scene, const std::string& path) -> std::string {
          if (auto it = builds.find(path); it != builds.end()) return it->second();
          Rec(CreateObject(scene.name()));
          return {};
        });
  }

  std::unique_ptr<Engine> engine =
      std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = 1.0 / 60});
};

// Keeps expected error lines off stderr for one test.
struct QuietLog {
  QuietLog() { Log::SetStderr(false); }
  ~QuietLog() { Log::SetStderr(true); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace tr::test
