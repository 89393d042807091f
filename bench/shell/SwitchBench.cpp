// The player's scene switches in a release build, drawn at 1280x720 into a hidden window: from the
// menu's LoadGame to the first frame of edit mode that takes input, over the shop and the three
// ranges loaded at start as the game loads them. Budget: 300 ms. Needs a GL context (a display
// or Xvfb); skipped without one.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/GameBench.h"
#include "platform/store/PrefsStore.h"
#include "shell/MainLoadingUnit.h"
#include "shell/PolicyManager.h"

namespace {

using tenring::MainLoadingUnit;

// Steps frames until the scene is up and takes input; false when it is not within 10 s of frames.
bool SettleOn(tenring::bench::GameDevices& game, int buildIndex, int* frames = nullptr) {
  for (int frame = 0; frame < 600; ++frame) {
    if (MainLoadingUnit::Settled(buildIndex)) return true;
    game.engine->Step();
    if (frames) ++*frames;
  }
  return MainLoadingUnit::Settled(buildIndex);
}

void BM_MenuToGame(benchmark::State& state) {
  tenring::bench::GameDevices game(true);
  if (!game.error.empty()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  // As a player starts who accepted the policy: consent, the loading scene, then the menu.
  tr::PrefsStore::Main().SetInt(tenring::PolicyManager::PREFS_KEY, 1);
  const int menu = game.BuildIndex("menu");
  const int edit = game.BuildIndex("game");
  game.engine->LoadScene(game.BuildIndex("consent"));
  if (!SettleOn(game, menu)) {
    state.SkipWithError("the start did not reach the menu");
    return;
  }
  // The player's first switch builds what later ones find made (shader variants, textures, the
  // parsed templates): timed on its own.
  const auto t0 = std::chrono::steady_clock::now();
  int frames = 0;
  MainLoadingUnit::Instance()->LoadGame();
  if (!SettleOn(game, edit, &frames)) {
    state.SkipWithError("LoadGame did not reach edit mode");
    return;
  }
  state.counters["first_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  state.counters["frames"] = frames;
  MainLoadingUnit::Instance()->LoadMain();
  if (!SettleOn(game, menu)) {
    state.SkipWithError("LoadMain did not reach the menu");
    return;
  }
  for (auto _ : state) {
    MainLoadingUnit::Instance()->LoadGame();
    if (!SettleOn(game, edit)) {
      state.SkipWithError("LoadGame did not reach edit mode");
      break;
    }
    state.PauseTiming();
    MainLoadingUnit::Instance()->LoadMain();
    const bool back = SettleOn(game, menu);
    state.ResumeTiming();
    if (!back) {
      state.SkipWithError("LoadMain did not reach the menu");
      break;
    }
  }
}
BENCHMARK(BM_MenuToGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
