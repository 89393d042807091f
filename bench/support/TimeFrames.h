#pragma once
// What the frame benchmarks share: their hidden window, and their timed loop of whole frames
// (the driver's work included) with the frame's figures as counters. TENRING_BENCH_PNG=path
// saves the last frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/Window.h"

namespace tr::bench {

// A hidden window without vsync; null, and the benchmark skipped, without a GL context.
inline std::unique_ptr<Window> OpenWindow(benchmark::State& state) {
  std::string error;
  WindowConfig wc;
  wc.hidden = true;
  wc.vsync = false;
  auto window = Window::Open(wc, error);
  if (!window) state.SkipWithError(("no GL context: " + error).c_str());
  return window;
}

// beforeEachFrame, when given, runs before every timed frame (a player's input, say), inside the timing.
inline void TimeFrames(benchmark::State& state, Engine& engine, GLRenderer& renderer,
                       const std::function<void()>& beforeEachFrame = {}) {
  glFinish();
  for (auto _ : state) {
    if (beforeEachFrame) beforeEachFrame();
    engine.Step();
    glFinish();  // count the driver's work, not just queuing it
  }
  std::string error;
  if (const char* png = std::getenv("TENRING_BENCH_PNG")) Image::SavePng(png, renderer.ReadPixels(), error);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["meshes"] = renderer.stats().meshesDrawn;
  state.counters["calls"] = renderer.stats().meshDrawCalls;
  state.counters["casters"] = renderer.stats().shadowCasters;  // 0 while the shadow map stands
  state.counters["ui"] = renderer.stats().uiCommands;
  state.counters["on_screen"] = renderer.stats().camerasOnScreen;  // target cameras drawn in place
}

}  // namespace tr::bench
