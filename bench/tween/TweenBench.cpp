#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/tween/TweenManager.h"

// Counts heap allocations, so a frame of running tweens can show it allocates nothing.
namespace {
std::atomic<long> allocations{0};
}

// GCC pairs the replaced operators with its built-in ones when it inlines them and warns; they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace {

// One frame of `count` running float tweens, each on its own value. The tweens loop for ever so
// every measured frame updates the same number.
void RunningFloatTweens(benchmark::State& state) {
  auto count = static_cast<std::size_t>(state.range(0));
  tr::TweenManager manager;
  std::vector<float> values(count, 0.f);
  for (std::size_t i = 0; i < count; ++i) {
    float* value = &values[i];
    manager
        .To<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.f,
                   1.f + static_cast<float>(i % 7) * 0.1f)
        .SetLoops(tr::INFINITE_LOOPS, tr::LoopType::Yoyo);
  }
  long before = allocations.load();
  for (auto _ : state) {
    manager.Update(1.f / 60.f, 1.f / 60.f);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RunningFloatTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A mix closer to a busy scene: colours, positions and rotations with callbacks and eases.
void RunningMixedTweens(benchmark::State& state) {
  auto count = static_cast<std::size_t>(state.range(0));
  tr::TweenManager manager;
  std::vector<glm::vec4> colours(count, glm::vec4(1.f));
  std::vector<glm::vec3> positions(count, glm::vec3(0.f));
  std::vector<glm::quat> rotations(count, glm::quat(1.f, 0.f, 0.f, 0.f));
  int updates = 0;
  const glm::quat turn = glm::angleAxis(1.f, glm::vec3(0.f, 1.f, 0.f));
  for (std::size_t i = 0; i < count; ++i) {
    tr::Tween tween;
    switch (i % 3) {
      case 0: {
        glm::vec4* c = &colours[i];
        tween = manager.To<glm::vec4>([c] { return *c; }, [c](glm::vec4 v) { *c = v; }, glm::vec4(0.f), 0.5f);
        break;
      }
      case 1: {
        glm::vec3* p = &positions[i];
        tween = manager
                    .To<glm::vec3>([p] { return *p; }, [p](glm::vec3 v) { *p = v; }, glm::vec3(1.f, 2.f, 3.f),
                                   0.7f)
                    .SetEase(tr::Ease::OutBack);
        break;
      }
      default: {
        glm::quat* r = &rotations[i];
        tween = manager.To<glm::quat>([r] { return *r; }, [r](glm::quat q) { *r = q; }, turn, 0.9f)
                    .SetEase(tr::Ease::InOutSine);
        break;
      }
    }
    tween.SetLoops(tr::INFINITE_LOOPS, tr::LoopType::Restart).OnUpdate([&updates] { ++updates; });
  }
  long before = allocations.load();
  for (auto _ : state) {
    manager.Update(1.f / 60.f, 1.f / 60.f);
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(updates);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RunningMixedTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating and finishing short tweens each frame, as hit effects and button fades do.
void ShortLivedTweens(benchmark::State& state) {
  tr::TweenManager manager;
  std::vector<float> values(100, 0.f);
  for (auto _ : state) {
    for (float& value : values) {
      float* v = &value;
      manager.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.05f);
    }
    manager.Update(1.f / 60.f, 1.f / 60.f);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(ShortLivedTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
