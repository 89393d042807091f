#pragma once
// The timed loop of the frame benchmarks: whole frames, the driver's work included, then the
// frame's figures as counters. TENRING_BENCH_PNG=path saves the last frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/GLRenderer.h"

namespace tr::bench {

inline void TimeFrames(benchmark::State& state, Engine& engine, GLRenderer& renderer) {
  glFinish();
  for (auto _ : state) {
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
}

}  // namespace tr::bench
