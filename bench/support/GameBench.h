#pragma once
// The game as the benchmarks set it up: its devices and content as `tenring` has them, and the
// game on a real store file.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "bench/support/BenchStore.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"

namespace tenring {
class Setting;
}

namespace tenring::bench {

// The engine with input, UI events, physics and silent audio, the game's types registered, the
// shipped and generated content and its build list; no scene loaded yet. Headless, or drawing at
// 1280x720 into a hidden window of its own without vsync; when that cannot be had, error says so.
struct GameDevices {
  explicit GameDevices(bool draw = false);
  ~GameDevices();
  GameDevices(const GameDevices&) = delete;
  GameDevices& operator=(const GameDevices&) = delete;

  // The build list's index of the scene whose file is named `stem` (no folder, no extension); -1
  // when the list has none.
  int BuildIndex(std::string_view stem) const;
  int LiveObjects() const;
  // Destroys at once every live object `pick` names, so that a long run stays bounded.
  void DestroyWhere(const std::function<bool(const tr::Object&)>& pick);

  std::unique_ptr<tr::Engine> engine;
  std::unique_ptr<tr::Input> input;
  std::unique_ptr<tr::ui::EventSystem> events;
  std::unique_ptr<tr::PhysicsWorld> physics;
  std::unique_ptr<tr::AudioDevice> audio;
  std::unique_ptr<tr::Window> window;
  std::unique_ptr<tr::GLRenderer> renderer;
  std::string error;
};

// What a run of frames measured: each frame's update timed on its own.
struct FrameRun {
  double worstMs = 0.0;
  double meanMs = 0.0;
  int liveAtCount = 0;  // live objects after frame `countAt`
};
// Steps `frames` frames one by one, timing each, and counts the live objects after frame `countAt`
// (1-based).
FrameRun RunFrames(GameDevices& game, int frames, int countAt);

// A headless engine with the game's types, the shipped content and the store in a temp directory
// as the main store, and one Setting on an object of its own on the shipped catalogue, not yet
// initialised. ok says the store opened and the catalogue loaded.
struct StoredGame : tr::bench::BenchStore {
  StoredGame();
  ~StoredGame();

  std::unique_ptr<tr::Engine> engine;
  Setting* setting = nullptr;
};

}  // namespace tenring::bench
