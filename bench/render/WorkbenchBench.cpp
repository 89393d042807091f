// Frames of the shipped workbench at 1280x720, as the player sees it in edit mode, with the key
// light's shadows off (0) and on (1). Budget: at least 120 frames a second under llvmpipe.
// TENRING_BENCH_PNG=path saves the last frame. Needs a GL context (a display or Xvfb); skipped
// without one.
#include <benchmark/benchmark.h>

#include "bench/support/GameBench.h"
#include "bench/support/TimeFrames.h"

namespace {

void BM_WorkbenchFrame(benchmark::State& state) {
  tenring::bench::GameDevices game(true);
  if (!game.error.empty()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  game.renderer->SetShadows(state.range(0) != 0);
  // The game scene over the shop's scenery, as it opens in edit mode.
  auto op = game.engine->LoadScene(game.BuildIndex("game"));
  if (op->error().empty()) {
    game.engine->LoadScene(game.BuildIndex("shop"), tr::LoadSceneMode::Additive);
    game.engine->StepFrames(1);
    game.engine->SetActiveScene(game.engine->GetSceneByBuildIndex(game.BuildIndex("shop")));
  }
  game.engine->StepFrames(3);
  if (!op->error().empty()) {
    state.SkipWithError(op->error().c_str());
    return;
  }
  tr::bench::TimeFrames(state, *game.engine, *game.renderer);
}
BENCHMARK(BM_WorkbenchFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
