#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/store/PrefsStore.h"

namespace tr::test {

struct HarnessOptions {
  double fixedDeltaTime = 1.0 / 60.0;
  std::uint64_t seed = 12345;
  bool quietLog = true;  // lines still reach log(), just not stderr
};

// Boots a headless engine with a fixed frame time, the repository's assets (and the generated
// sounds), the engine's component types, a scripted input backend and the silent audio backend.
// One per test; destroying it tears the engine down. It knows nothing of the game: the game's
// tests use GameHarness, which adds the game's types.
class EngineHarness {
 public:
  explicit EngineHarness(HarnessOptions options = {});
  ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  Engine& engine() { return *eng; }
  Input& input() { return *in; }
  LogCapture& log() { return capture; }
  // A fresh in-memory store per harness; the game's settings load from it on first use.
  PrefsStore& store() { return prefs; }

  // Loads a scene of the build list (single mode) and runs the frame in which it completes.
  Scene* LoadScene(int buildIndex);
  // The same by build list name ("game" for scenes/game.json); nullptr when the list has none.
  Scene* LoadScene(std::string_view name);
  int BuildIndex(std::string_view name) const;
  // Builds a scene from JSON text at once; on error returns nullptr and sets *error.
  Scene* LoadSceneJson(std::string_view json, std::string* error = nullptr);

  void Step(int frames = 1);
  void StepSeconds(double seconds);  // whole frames, rounded up

  // How many objects of the loaded and kept scenes carry this name (the inactive ones too, unless
  // told otherwise): what was made and what was destroyed, as a test counts it.
  int ObjectsNamed(std::string_view name, bool includeInactive = true) const;

  // Pointer input, queued for the next frame (positions in window pixels).
  void Press(int pointerId, glm::vec2 position, bool touch = true);
  void Release(int pointerId, glm::vec2 position, bool touch = true);
  void Move(int pointerId, glm::vec2 position, bool touch = true);
  // Press at from, move to `to` over `frames` frames, release; steps the frames.
  void Drag(int pointerId, glm::vec2 from, glm::vec2 to, int frames = 5, bool touch = true);
  // Press and release in one frame, then step it.
  void Click(int pointerId, glm::vec2 position, bool touch = false);
  void KeyDown(Key key);
  void KeyUp(Key key);
  void TapKey(Key key);  // down and up before the next frame: both read as this frame's

  void Seed(std::uint64_t seed);
  void ScriptRandom(std::initializer_list<float> units);

 protected:
  // Ends the devices and the engine now rather than in the destructor, for a harness above that
  // must clean up what outlives the engine's components.
  void ShutDown();

 private:
  LogCapture capture;
  PrefsStore prefs;
  std::unique_ptr<Engine> eng;
  std::unique_ptr<Input> in;
  std::unique_ptr<AudioDevice> audio;  // the silent backend: sources keep time, nothing is heard
};

}  // namespace tr::test
