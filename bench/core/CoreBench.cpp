// The cost of one frame of the core: updating components, resuming routines, and both at once.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/routine/Routine.h"

namespace tr {
namespace {

// Each update is one increment, so the figure is mostly the engine's own cost of reaching a
// component.
struct Ticker : Component {
  int ticks = 0;
  void OnUpdate() override { ++ticks; }
};

struct Host : Component {};

// Never returns, so every routine started is still waiting on the next frame and the load stays at
// n for the whole run.
Routine WaitEachFrame() {
  for (;;) co_await NextFrame{};
}

EngineConfig Headless() {
  return EngineConfig{.headless = true, .fixedDeltaTime = 1.0 / 60};
}

// Gives each ticker an object of its own, so n components also mean n objects for the engine to
// walk.
std::vector<Ticker*> MakeTickers(int n) {
  std::vector<Ticker*> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(CreateObject("Ticker")->AddComponent<Ticker>());
  return out;
}

// All n routines hang on one Host, unlike the tickers, so the routine figure carries a single
// extra object.
void StartRoutines(int n) {
  Host* host = CreateObject("Host")->AddComponent<Host>();
  for (int i = 0; i < n; ++i) host->StartRoutine(WaitEachFrame());
}

// Call it once the scene is filled. `items` is the work in one frame and turns the time into a
// rate: the mixed run passes 2 * n, so 1,000 tickers and 1,000 routines count as 2,000.
void RunFrames(benchmark::State& state, Engine& engine, int items) {
  engine.Step();  // OnStart and the first-call bookkeeping stay out of the figure
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * items);
}

void BM_FrameUpdatingComponents(benchmark::State& state) {
  Engine engine(Headless());
  const int n = static_cast<int>(state.range(0));
  auto tickers = MakeTickers(n);
  RunFrames(state, engine, n);
  benchmark::DoNotOptimize(tickers.front()->ticks);
}
BENCHMARK(BM_FrameUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameResumingRoutines(benchmark::State& state) {
  Engine engine(Headless());
  const int n = static_cast<int>(state.range(0));
  StartRoutines(n);
  RunFrames(state, engine, n);
}
BENCHMARK(BM_FrameResumingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameComponentsAndRoutines(benchmark::State& state) {
  Engine engine(Headless());
  const int n = static_cast<int>(state.range(0));
  auto tickers = MakeTickers(n);
  StartRoutines(n);
  RunFrames(state, engine, 2 * n);
  benchmark::DoNotOptimize(tickers.front()->ticks);
}
BENCHMARK(BM_FrameComponentsAndRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tr
