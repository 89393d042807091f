// The firing cycle and the weapon editing on the shipped game scene. Budgets: one fired cartridge
// (the shot with its sound, animator trigger, effects and one shell with its rigid body) at most
// 50 µs; sixty seconds of held automatic fire with every frame's update at most 1 ms and no growth
// of live objects beyond the shells of the last five seconds; a part click (the parts pad
// refreshed, every entry's lock re-read, the parts applied) at most 200 µs; a weapon choice (the
// set-up with its parts and camouflage) at most 300 µs; the edit-mode frame with the parts pad
// open, drawn at 1280x720, at least 120 fps.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/GameRegistry.h"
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
#include "progress/GameBase.h"
#include "progress/Setting.h"
#include "range/VSound.h"
#include "ui/VAnimatorEvent.h"
#include "ui/VUIAnimator.h"
#include "weapon/GameMode.h"

namespace {

// The headless game on the workbench with one weapon chosen, as `tenring --headless` runs it.
struct Workbench {
  explicit Workbench(int weapon, bool withShop = false) {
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
    const auto& scenes = engine->BuildList();
    auto op = engine->LoadScene(
        static_cast<int>(std::find(scenes.begin(), scenes.end(), "scenes/game.json") - scenes.begin()));
    error = op->error();
    if (withShop) {
      const auto& list = engine->BuildList();
      const int shop =
          static_cast<int>(std::find(list.begin(), list.end(), "scenes/shop.json") - list.begin());
      engine->LoadScene(shop, tr::LoadSceneMode::Additive);
      engine->StepFrames(1);
      engine->SetActiveScene(engine->GetSceneByBuildIndex(shop));
    }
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

// A click of a parts-pad entry: the pad refreshed (each offered entry's lock button enabled again
// for the weapon), the stored parts applied and the mount sound played. The red dot is fitted and
// taken off in turn.
void BM_PartClick(benchmark::State& state) {
  Workbench bench(0);
  if (!bench.error.empty()) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  tenring::Setting::Instance()->OnLockAllItem();
  tenring::VUIAnimator::SetState("parts", 1);
  bench.engine->StepFrames(30);
  int n = 0;
  for (auto _ : state) {
    bench.game->OnPartButton(7);
    if (++n % 64 == 0) {
      state.PauseTiming();
      bench.engine->Step();  // the sounds of the clicks end their frame
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_PartClick)->Unit(benchmark::kMicrosecond);

// A weapon chosen from the pad: the set-up of the next of the eight weapons, with its parts and
// its camouflage.
void BM_WeaponChoice(benchmark::State& state) {
  Workbench bench(0);
  if (!bench.error.empty()) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  auto* s = tenring::Setting::Instance();
  for (int i = 0; i < 8; ++i) {
    s->ds.partEquipLis[static_cast<size_t>(i)].numEquipPart = {4, 5, 7};
    s->ds.camoEquipList[static_cast<size_t>(i)] = 1;
  }
  int n = 0;
  for (auto _ : state) {
    tenring::GameBase::Shared()->choose = ++n % 8;
    bench.game->SetStart();
    if (n % 64 == 0) {
      state.PauseTiming();
      bench.engine->Step();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_WeaponChoice)->Unit(benchmark::kMicrosecond);

// The whole edit-mode frame on screen with the parts pad open: the scene's update, the bench, the
// weapon and the pad drawn at 1280x720 and finished by the driver.
void BM_EditFramePartsPad(benchmark::State& state) {
  std::string error;
  tr::WindowConfig wc;
  wc.hidden = true;
  wc.vsync = false;
  Workbench bench(0, true);
  if (!bench.error.empty()) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  auto window = tr::Window::Open(wc, error);
  if (!window) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  {
    tr::GLRenderer renderer(*window, glm::ivec2(1280, 720));
    if (!renderer.Init(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    tenring::VUIAnimator::SetState("main_shop", 0);
    tenring::VUIAnimator::SetState("parts", 1);
    bench.game->ShowPartPad();
    bench.engine->StepFrames(40);
    glFinish();
    for (auto _ : state) {
      bench.engine->Step();
      glFinish();
    }
    if (const char* png = std::getenv("TENRING_BENCH_PNG"))
      tr::Image::SavePng(png, renderer.ReadPixels(), error);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = renderer.stats().meshesDrawn;
    state.counters["ui"] = renderer.stats().uiCommands;
  }
}
BENCHMARK(BM_EditFramePartsPad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
