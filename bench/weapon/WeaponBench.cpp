// The firing cycle on the shipped workbench. Budgets: one fired cartridge (the shot with its
// sound, animator trigger, effects and one shell with its rigid body) at most 50 µs; sixty
// seconds of held automatic fire with every frame's update at most 1 ms and no growth of live
// objects beyond the shells of the last five seconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "app/GameRegistry.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/res/Assets.h"
#include "platform/res/Templates.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "progress/GameBase.h"
#include "range/VSound.h"
#include "ui/VAnimatorEvent.h"
#include "weapon/GameMode.h"

namespace {

// The headless game on the workbench with one weapon chosen, as `tenring --headless` runs it.
struct Workbench {
  explicit Workbench(int weapon) {
    tr::Log::SetStderr(false);
    tr::ui::Screen::Reset();
    engine = std::make_unique<tr::Engine>(tr::EngineConfig{.headless = true, .fixedDeltaTime = 1.0 / 60.0});
    input = std::make_unique<tr::Input>();
    events = std::make_unique<tr::ui::EventSystem>();
    physics = std::make_unique<tr::PhysicsWorld>();
    audio = std::make_unique<tr::AudioDevice>(tr::AudioDeviceConfig{.silent = true});
    tenring::RegisterGameComponents();
    tr::Assets::SetRoot(TENRING_SOURCE_DIR "/assets");
    tr::Assets::ClearGeneratedRoots();
    tr::Assets::AddGeneratedRoot(TENRING_GENERATED_ASSETS);
    if (auto list = tr::Assets::ReadBuildList()) engine->SetBuildList(*list.value);
    engine->SetSceneBuilder(tr::Templates::BuildScene);
    tenring::GameBase::Shared()->choose = weapon;
    auto op = engine->LoadScene(0);
    error = op->error();
    engine->StepFrames(2);
    game = tenring::GameMode::Instance();
    if (error.empty() && !game) error = "no game mode on the workbench";
  }
  ~Workbench() {
    audio.reset();
    physics.reset();
    events.reset();
    input.reset();
    engine.reset();
    tr::Log::SetStderr(true);
  }
  int LiveObjects() const {
    int n = 0;
    engine->VisitObjects(true, [&](const tr::Object&) {
      ++n;
      return true;
    });
    return n;
  }

  std::unique_ptr<tr::Engine> engine;
  std::unique_ptr<tr::Input> input;
  std::unique_ptr<tr::ui::EventSystem> events;
  std::unique_ptr<tr::PhysicsWorld> physics;
  std::unique_ptr<tr::AudioDevice> audio;
  tenring::GameMode* game = nullptr;
  std::string error;
};

// One cartridge of a pistol in edit mode, with the "shell" event of its shot clip. Every 50
// shots, outside the timing, a frame runs and the shells and smoke made so far are removed.
void BM_Shot(benchmark::State& state) {
  Workbench bench(0);
  if (!bench.error.empty()) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  tenring::GameMode& game = *bench.game;
  const int base = bench.LiveObjects();
  int n = 0;
  for (auto _ : state) {
    game.ammoFake.SetValue(1000);
    game.Shot();
    tenring::VAnimatorEvent::SendEvent("shell");
    if (++n % 50 == 0) {
      state.PauseTiming();
      bench.engine->Step();
      std::vector<tr::Object*> extra;
      bench.engine->VisitObjects(true, [&](const tr::Object& o) {
        if (!o.transform().parent() && (o.name() == "Shell" || o.name() == "Magazine"))
          extra.push_back(const_cast<tr::Object*>(&o));
        return true;
      });
      for (auto* o : extra) tr::DestroyNow(o);
      state.ResumeTiming();
    }
  }
  state.counters["objects_before"] = base;
}
BENCHMARK(BM_Shot)->Unit(benchmark::kMicrosecond);

// Sixty seconds of a held submachine gun whose practice magazine never runs dry, frame by frame.
void BM_AutoFireSixtySeconds(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Workbench bench(4);
    if (!bench.error.empty()) {
      state.SkipWithError(bench.error.c_str());
      return;
    }
    tenring::GameMode& game = *bench.game;
    game.ammoFake.SetValue(100000);
    game.PressShot();
    state.ResumeTiming();
    double worst = 0.0, total = 0.0;
    int at10 = 0;
    const int frames = 60 * 60;
    for (int f = 1; f <= frames; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      bench.engine->Step();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worst = std::max(worst, ms);
      total += ms;
      if (f == 10 * 60) at10 = bench.LiveObjects();
    }
    state.PauseTiming();
    const int at60 = bench.LiveObjects();
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = total / frames;
    state.counters["shots"] = 100000 - game.ammoFake.Value();
    state.counters["objects_at_10s"] = at10;
    state.counters["objects_at_60s"] = at60;
    // Shells live 5 s: after the first 5 s the count holds steady, give or take a shot or two.
    if (at60 > at10 + 4) state.SkipWithError("live objects grew during the burst");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AutoFireSixtySeconds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
