// Fire mode on the fire-mode test range (the game scene opened in fire mode) and on each range, and a range
// switch in the game scene. Budgets: one fired cartridge (the firing cycle's shot with the ray shot, its
// mark, impact sound and reward) at most 80 µs; sixty seconds of held automatic fire at the board with every
// frame's logic at most 1 ms and a mean of at most 0.25 ms, live objects bounded by the marks' and shells'
// lifetimes; the fire-mode frame with hands, weapon, HUD and the lit range at 1280x720 at least 120 fps
// (needs a GL context: a display or Xvfb; skipped without one).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/support/GameBench.h"
#include "bench/support/TimeFrames.h"
#include "controls/LookScript.h"
#include "controls/TouchPadWeapon.h"
#include "progress/GameBase.h"
#include "progress/Setting.h"
#include "progress/VButton.h"
#include "quests/QuestView.h"
#include "range/CansManager.h"
#include "shell/GameScenesController.h"
#include "weapon/GameMode.h"
#include "weapon/WeaponNames.h"

namespace {

constexpr int TELESCOPE = 8;  // the telescopic sight's catalogue index

// The game on the fire-mode test range with one weapon chosen, in fire mode from its first
// frame, headless unless it draws.
struct Range : tenring::bench::GameDevices {
  // scene: the build list's scene to open (by file stem); beside: scenes loaded additively with it.
  explicit Range(int weapon, bool draw = false, const std::string& scene = "firing_test",
                 const std::vector<std::string>& beside = {})
      : GameDevices(draw) {
    if (!error.empty()) return;
    const int index = BuildIndex(scene);
    if (index < 0) {
      error = "no " + scene + " scene in the build list";
      return;
    }
    tenring::GameBase::Shared()->choose = weapon;
    auto op = engine->LoadScene(index);
    error = op->error();
    for (const std::string& other : beside) {
      if (!error.empty()) break;
      if (BuildIndex(other) < 0) {
        error = "no " + other + " scene in the build list";
        break;
      }
      error = engine->LoadScene(BuildIndex(other), tr::LoadSceneMode::Additive)->error();
    }
    engine->StepFrames(3);
    game = tenring::GameMode::Instance();
    if (error.empty() && (!game || !game->touchPadWeapon)) error = "no game mode in fire mode on the range";
  }
  // Removes the marks and shells made so far.
  void Sweep() {
    DestroyWhere([](const tr::Object& o) {
      return o.CompareTag("decal") || (!o.transform().parent() && o.name() == "Shell");
    });
  }

  tenring::GameMode* game = nullptr;
};

// One cartridge of the submachine gun: the firing cycle's shot, which casts the ray at the board
// and leaves its mark, plays the surface and pays. Every 50 shots, outside the timing, a frame
// runs and the marks and shells made so far are removed.
void BM_FireModeCartridge(benchmark::State& state) {
  Range range(4);
  if (!range.error.empty()) {
    state.SkipWithError(range.error.c_str());
    return;
  }
  tenring::GameMode& game = *range.game;
  const int before = game.touchPadWeapon->rayShots;
  int n = 0;
  for (auto _ : state) {
    game.SetCurrentWeaponAmmo(1000);
    game.Shot();
    if (++n % 50 == 0) {
      state.PauseTiming();
      range.engine->Step();
      range.Sweep();
      state.ResumeTiming();
    }
  }
  state.counters["ray_shots"] = game.touchPadWeapon->rayShots - before;
}
BENCHMARK(BM_FireModeCartridge)->Unit(benchmark::kMicrosecond);

// The ray shot alone: the cast, the mark on the board, the impact sound, the reward, the kick.
void BM_RayShot(benchmark::State& state) {
  Range range(4);
  if (!range.error.empty()) {
    state.SkipWithError(range.error.c_str());
    return;
  }
  tenring::TouchPadWeapon& pad = *range.game->touchPadWeapon;
  int n = 0;
  for (auto _ : state) {
    pad.RayShot();
    if (++n % 50 == 0) {
      state.PauseTiming();
      range.engine->Step();
      range.Sweep();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RayShot)->Unit(benchmark::kMicrosecond);

// Sixty seconds of a held submachine gun at the board whose magazine never runs dry, frame by
// frame: marks live 10 to 30 s and shells 5 s, so after 30 s the count of live objects holds.
void BM_FireModeHeldFireSixtySeconds(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Range range(4);
    if (!range.error.empty()) {
      state.SkipWithError(range.error.c_str());
      return;
    }
    tenring::GameMode& game = *range.game;
    game.SetCurrentWeaponAmmo(100000);
    game.PressShot();
    state.ResumeTiming();
    const tenring::bench::FrameRun run = tenring::bench::RunFrames(range, 60 * 60, 30 * 60);
    state.PauseTiming();
    const int at30 = run.liveAtCount;
    const int at60 = range.LiveObjects();
    state.counters["worst_frame_ms"] = run.worstMs;
    state.counters["mean_frame_ms"] = run.meanMs;
    state.counters["shots"] = 100000 - game.CurrentWeaponAmmo();
    state.counters["objects_at_30s"] = at30;
    state.counters["objects_at_60s"] = at60;
    // Shots come at a steady rate, so from 30 s on marks end as fast as they are made: the count
    // holds within the marks' spread.
    if (at60 > at30 + at30 / 5) state.SkipWithError("live objects grew during the burst");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FireModeHeldFireSixtySeconds)->Unit(benchmark::kMillisecond)->Iterations(1);

// Fits the telescopic sight to the rifle in hand and aims through it; false, with the benchmark
// skipped, if it is not fitted.
bool AimThroughTelescope(benchmark::State& state, tenring::GameMode& game) {
  tenring::Setting::Instance()->ds.partEquipLis[6].numEquipPart = {TELESCOPE};
  game.EquipParts();
  if (game.numEquipScope().Value() != 2) {
    state.SkipWithError("the telescopic sight is not fitted");
    return false;
  }
  game.touchPadWeapon->isAim.SetValue(true);
  return true;
}

// The fire-mode frame drawn at 1280x720: range, weapon in hands, HUD, while firing.
void BM_FireModeFrame1280x720(benchmark::State& state) {
  Range range(6, true);
  if (!range.error.empty()) {
    state.SkipWithError(range.error.c_str());
    return;
  }
  range.game->SetCurrentWeaponAmmo(100000);
  range.game->PressShot();
  range.engine->StepFrames(30);
  tr::bench::TimeFrames(state, *range.engine, *range.renderer);
}
BENCHMARK(BM_FireModeFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame while aiming through the telescopic sight, whose camera draws the magnified
// picture into its texture on top of the view.
void BM_FireModeFrameThroughTheTelescope1280x720(benchmark::State& state) {
  Range range(6, true);
  if (!range.error.empty()) {
    state.SkipWithError(range.error.c_str());
    return;
  }
  tenring::GameMode& game = *range.game;
  if (!AimThroughTelescope(state, game)) return;
  game.SetCurrentWeaponAmmo(100000);
  game.PressShot();
  range.engine->StepFrames(60);
  tr::bench::TimeFrames(state, *range.engine, *range.renderer);
}
BENCHMARK(BM_FireModeFrameThroughTheTelescope1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// Takes the game scene (with the shop and the three locations beside it) to range id in fire mode
// as the player does: the shop panel closed, "Fire mode", the range's entry; then the quest panel
// closed, and on range 2 a fifth can on the shelf. False, with the benchmark skipped, if the way
// there is not.
bool EnterRange(benchmark::State& state, Range& range, int id) {
  if (!range.error.empty()) {
    state.SkipWithError(range.error.c_str());
    return false;
  }
  tenring::Setting::Instance()->OnLockAllItem();  // every range open, as bought
  range.game->isEditMode.SetValue(true);  // the fixture opens in fire mode; the player starts on the bench
  range.engine->StepFrames(30);
  const auto click = [&](const char* name, int entry) {
    tenring::VButton* b = tenring::VButton::GetButton(name, entry);
    if (!b || !b->object().activeInHierarchy()) return false;
    b->OnPointerClick(tr::ui::PointerEventData{});
    range.engine->StepFrames(60);
    return true;
  };
  if (!click(tenring::WeaponNames::BUTTON_HIDE_MAIN, 0) ||
      !click(tenring::WeaponNames::BUTTON_MODE_FIRE, 0) || !click(tenring::WeaponNames::LOCK_RANGE, id)) {
    state.SkipWithError("the way from the bench to the range is not there");
    return false;
  }
  range.engine->StepFrames(60);
  if (tenring::QuestView* quests = tenring::QuestView::Instance()) quests->ShowQuestPanel(false);
  if (tenring::CansManager* cans = tenring::CansManager::Instance()) cans->SpawnCan();
  range.engine->StepFrames(30);
  if (range.game->isEditMode.Value()) {
    state.SkipWithError("not in fire mode on the range");
    return false;
  }
  return true;
}

// Each range as the player sees it in fire mode, a weapon in hands (the pistol, or the rifle) and
// the HUD. Arguments: the range, the weapon. Budget: at least 120 fps at 1280x720.
void BM_RangeInFireModeFrame1280x720(benchmark::State& state) {
  Range range(static_cast<int>(state.range(1)), true, "game", {"shop", "range_0", "range_1", "range_2"});
  if (!EnterRange(state, range, static_cast<int>(state.range(0)))) return;
  tr::bench::TimeFrames(state, *range.engine, *range.renderer);
}
BENCHMARK(BM_RangeInFireModeFrame1280x720)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 6})
    ->Args({2, 6})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Each range while the rifle fires without a break (shells, flash, smoke, marks on the targets),
// from the hip or aimed through the telescopic sight. Arguments: the range, 1 to aim through the
// telescope. Budget: at least 120 fps at 1280x720.
void BM_RangeInFireModeHeldFire1280x720(benchmark::State& state) {
  Range range(6, true, "game", {"shop", "range_0", "range_1", "range_2"});
  if (!EnterRange(state, range, static_cast<int>(state.range(0)))) return;
  tenring::GameMode& game = *range.game;
  if (state.range(1) && !AimThroughTelescope(state, game)) return;
  game.SetCurrentWeaponAmmo(100000);
  game.PressShot();
  range.engine->StepFrames(60);
  tr::bench::TimeFrames(state, *range.engine, *range.renderer);
}
BENCHMARK(BM_RangeInFireModeHeldFire1280x720)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same with the rifle while the player looks slowly from side to side (a drag's look input every
// frame), so that the view, and what the key light's shadow map must cover, keep changing. Counter
// redrawn: the share of frames that drew the shadow map again.
void BM_RangeInFireModeLookingAround1280x720(benchmark::State& state) {
  Range range(6, true, "game", {"shop", "range_0", "range_1", "range_2"});
  if (!EnterRange(state, range, static_cast<int>(state.range(0)))) return;
  tenring::LookScript* look = tenring::LookScript::Instance();
  if (!look) {
    state.SkipWithError("no look rig in fire mode");
    return;
  }
  int frame = 0, redrawn = 0;
  tr::bench::TimeFrames(state, *range.engine, *range.renderer, [&] {
    redrawn += frame > 0 && range.renderer->stats().shadowCasters > 0;
    look->AddFakeInput({0.3f * std::sin(0.03f * static_cast<float>(frame++)), 0.f});
  });
  state.counters["redrawn"] = frame > 1 ? static_cast<double>(redrawn) / (frame - 1) : 0.0;
}
BENCHMARK(BM_RangeInFireModeLookingAround1280x720)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A range switch in the game scene with the shop and the three locations loaded beside it: the
// frame in which WaitActivateLocationCallback makes the next location active, its scene activators
// hide the old location and show the new one, and the target mode is applied to it. Budget 2 ms.
void BM_RangeSwitchInTheGameScene(benchmark::State& state) {
  Range range(0, false, "game", {"shop", "range_0", "range_1", "range_2"});
  if (!range.error.empty()) {
    state.SkipWithError(range.error.c_str());
    return;
  }
  tenring::GameScenesController* scenes = tenring::GameScenesController::Instance();
  if (!scenes) {
    state.SkipWithError("no scenes controller in the game scene");
    return;
  }
  range.game->isEditMode.SetValue(false);
  bool announced = false;
  auto sub = scenes->OnActivateLocation().Subscribe([&](int) { announced = true; });
  int next = 0;
  for (auto _ : state) {
    scenes->ActivateLocation(next);
    announced = false;
    double seconds = 0.0;  // of the frame that made the location active
    for (int f = 0; f < 5 && !announced; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      range.engine->Step();
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (!announced) {
      state.SkipWithError("the location never became active");
      break;
    }
    state.SetIterationTime(seconds);
    next = (next + 1) % 3;
    range.engine->StepFrames(30);  // the location settles before the next switch
  }
  sub.Dispose();
}
BENCHMARK(BM_RangeSwitchInTheGameScene)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
