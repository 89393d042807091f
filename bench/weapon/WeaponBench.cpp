// The firing cycle and the weapon editing on the shipped game scene. Budgets: one fired cartridge
// (the shot with its sound, animator trigger, effects and one shell with its rigid body) at most
// 50 µs; sixty seconds of held automatic fire with every frame's update at most 1 ms and no growth
// of live objects beyond the shells of the last five seconds; a part click (the parts pad
// refreshed, every entry's lock re-read, the parts applied) at most 200 µs; a weapon choice (the
// set-up with its parts and camouflage) at most 300 µs; the edit-mode frame with the parts pad
// open, drawn at 1280x720, at least 120 fps.
#include <benchmark/benchmark.h>

#include "bench/support/GameBench.h"
#include "bench/support/TimeFrames.h"
#include "progress/GameBase.h"
#include "progress/Setting.h"
#include "range/VSound.h"
#include "ui/VAnimatorEvent.h"
#include "ui/VUIAnimator.h"
#include "weapon/GameMode.h"

namespace {

// The game on the workbench with one weapon chosen, as `tenring --headless` runs it, or drawing.
struct Workbench : tenring::bench::GameDevices {
  explicit Workbench(int weapon, bool withShop = false, bool draw = false) : GameDevices(draw) {
    if (!error.empty()) return;
    tenring::GameBase::Shared()->choose = weapon;
    const auto& scenes = engine->BuildList();
    auto op = engine->LoadScene(
        static_cast<int>(std::find(scenes.begin(), scenes.end(), "scenes/game.json") - scenes.begin()));
    error = op->error();
    if (withShop) {
      const int shop = BuildIndex("shop");
      engine->LoadScene(shop, tr::LoadSceneMode::Additive);
      engine->StepFrames(1);
      engine->SetActiveScene(engine->GetSceneByBuildIndex(shop));
    }
    engine->StepFrames(2);
    game = tenring::GameMode::Instance();
    if (error.empty() && !game) error = "no game mode on the workbench";
  }

  tenring::GameMode* game = nullptr;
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
      bench.DestroyWhere([](const tr::Object& o) {
        return !o.transform().parent() && (o.name() == "Shell" || o.name() == "Magazine");
      });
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
    const tenring::bench::FrameRun run = tenring::bench::RunFrames(bench, 60 * 60, 10 * 60);
    state.PauseTiming();
    const int at10 = run.liveAtCount;
    const int at60 = bench.LiveObjects();
    state.counters["worst_frame_ms"] = run.worstMs;
    state.counters["mean_frame_ms"] = run.meanMs;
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
  Workbench bench(0, true, true);
  if (!bench.error.empty()) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  tenring::VUIAnimator::SetState("main_shop", 0);
  tenring::VUIAnimator::SetState("parts", 1);
  bench.game->ShowPartPad();
  bench.engine->StepFrames(40);
  tr::bench::TimeFrames(state, *bench.engine, *bench.renderer);
}
BENCHMARK(BM_EditFramePartsPad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
