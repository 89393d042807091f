#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Time.h"
#include "platform/rx/FrameSources.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/SubscriptionBag.h"

namespace {

using namespace tr::rx;

constexpr int SUBSCRIBERS = 10;

// One write of a value with ten subscribers (each a small handler, as game code has).
void BM_WriteTenSubscribers(benchmark::State& state) {
  ReactiveValue<int> value(0);
  std::int64_t sum = 0;
  for (int i = 0; i < SUBSCRIBERS; ++i) value.Subscribe([&sum](int v) { sum += v; });
  int next = 0;
  for (auto _ : state) {
    value = ++next;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteTenSubscribers);

// An equal write: compared and dropped.
void BM_EqualWriteTenSubscribers(benchmark::State& state) {
  ReactiveValue<int> value(1);
  std::int64_t sum = 0;
  for (int i = 0; i < SUBSCRIBERS; ++i) value.Subscribe([&sum](int v) { sum += v; });
  for (auto _ : state) {
    value = 1;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EqualWriteTenSubscribers);

// A frame of game state: 1,000 values with ten subscribers each, every value written once.
void BM_ThousandValuesPerFrame(benchmark::State& state) {
  std::deque<ReactiveValue<float>> values;
  double sum = 0;
  for (int i = 0; i < 1000; ++i) {
    values.emplace_back(0.f);
    for (int s = 0; s < SUBSCRIBERS; ++s) values.back().Subscribe([&sum](float v) { sum += v; });
  }
  float next = 0.f;
  for (auto _ : state) {
    next += 1.f;
    for (auto& v : values) v = next;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandValuesPerFrame);

void Reset() {
  tr::Time::Reset();
  FrameScheduler::Get().Clear();
}

// 1,000 interval timers that all tick every frame.
void BM_ThousandTimersTickingPerFrame(benchmark::State& state) {
  Reset();
  std::int64_t ticks = 0;
  SubscriptionBag bag;
  for (int i = 0; i < 1000; ++i) Interval(0.01).Subscribe([&ticks] { ++ticks; }).AddTo(bag);
  double wall = 0;
  for (auto _ : state) {
    wall += 1.0 / 60;
    tr::Time::Advance(1.0 / 60, wall);
    FrameScheduler::Get().RunTimerPhase();
    FrameScheduler::Get().RunAfterUpdatePhase();
  }
  benchmark::DoNotOptimize(ticks);
  state.SetItemsProcessed(state.iterations() * 1000);
  bag.Dispose();
  Reset();
}
BENCHMARK(BM_ThousandTimersTickingPerFrame);

// 1,000 timers waiting (due later): the frame cost should not depend on them.
void BM_ThousandTimersWaitingPerFrame(benchmark::State& state) {
  Reset();
  SubscriptionBag bag;
  for (int i = 0; i < 1000; ++i) Timer(1e9 + i).Subscribe([] {}).AddTo(bag);
  double wall = 0;
  for (auto _ : state) {
    wall += 1.0 / 60;
    tr::Time::Advance(1.0 / 60, wall);
    FrameScheduler::Get().RunTimerPhase();
    FrameScheduler::Get().RunAfterUpdatePhase();
  }
  bag.Dispose();
  Reset();
}
BENCHMARK(BM_ThousandTimersWaitingPerFrame);

// 1,000 per-frame streams.
void BM_ThousandEveryUpdatePerFrame(benchmark::State& state) {
  Reset();
  std::int64_t sum = 0;
  SubscriptionBag bag;
  for (int i = 0; i < 1000; ++i) EveryUpdate().Subscribe([&sum](std::int64_t f) { sum += f; }).AddTo(bag);
  double wall = 0;
  for (auto _ : state) {
    wall += 1.0 / 60;
    tr::Time::Advance(1.0 / 60, wall);
    FrameScheduler::Get().RunTimerPhase();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 1000);
  bag.Dispose();
  Reset();
}
BENCHMARK(BM_ThousandEveryUpdatePerFrame);

// Wiring cost: subscribing a handler with two operators and disposing it.
void BM_SubscribeChainAndDispose(benchmark::State& state) {
  ReactiveValue<int> value(0);
  for (auto _ : state) {
    Subscription s = value.Skip(1).Where([](int v) { return v > 0; }).Subscribe([](int) {});
    s.Dispose();
  }
}
BENCHMARK(BM_SubscribeChainAndDispose);

}  // namespace
