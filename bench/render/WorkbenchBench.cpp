// Frames of the shipped workbench at 1280x720, as the player sees it in edit mode, with the key
// light's shadows off (0) and on (1). Budget: at least 120 frames a second under llvmpipe.
// TENRING_BENCH_PNG=path saves the last frame. Needs a GL context (a display or Xvfb); skipped
// without one.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <algorithm>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "bench/render/TimeFrames.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Window.h"
#include "platform/res/Assets.h"
#include "platform/res/Templates.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace {

void BM_WorkbenchFrame(benchmark::State& state) {
  tr::Log::SetStderr(false);
  tr::ui::Screen::Reset();
  std::string error;
  auto window = tr::bench::OpenWindow(state);
  if (!window) return;
  {
    tr::Engine engine(tr::EngineConfig{.fixedDeltaTime = 1.0 / 60.0});
    tr::Input input;
    tr::ui::EventSystem events;
    tr::PhysicsWorld physics;
    tr::AudioDevice audio(tr::AudioDeviceConfig{.silent = true});
    tr::GLRenderer renderer(*window, glm::ivec2(1280, 720));
    if (!renderer.Init(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    renderer.SetShadows(state.range(0) != 0);
    tenring::RegisterGameComponents();
    tr::Assets::SetRoot(TENRING_SOURCE_DIR "/assets");
    tr::Assets::ClearGeneratedRoots();
    tr::Assets::AddGeneratedRoot(TENRING_GENERATED_ASSETS);
    if (auto list = tr::Assets::ReadBuildList()) engine.SetBuildList(*list.value);
    engine.SetSceneBuilder(tr::Templates::BuildScene);
    const auto& scenes = engine.BuildList();
    auto op = engine.LoadScene(
        static_cast<int>(std::find(scenes.begin(), scenes.end(), "scenes/game.json") - scenes.begin()));
    engine.StepFrames(3);
    if (!op->error().empty()) {
      state.SkipWithError(op->error().c_str());
      return;
    }
    tr::bench::TimeFrames(state, engine, renderer);
  }
  tr::Log::SetStderr(true);
}
BENCHMARK(BM_WorkbenchFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
