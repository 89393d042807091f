#include <benchmark/benchmark.h>
#include <algorithm>

#include <chrono>
#include <string>
#include <thread>

#include "bench/support/BenchStore.h"
#include "platform/store/PrefsStore.h"
#include "progress/DataSave.h"
#include "progress/PrefsSerializer.h"
#include "tests/support/ProgressRecord.h"

namespace {

using tr::bench::BenchStore;

// Main-thread cost of a write: memory and the pending batch, no disk.
void BM_SetInt(benchmark::State& state) {
  BenchStore b;
  if (!b.ok) return state.SkipWithError("cannot open the store");
  int i = 0;
  for (auto _ : state) b.store.SetInt("QuestOccurance_3", ++i);
  b.store.EndFrame();
}
BENCHMARK(BM_SetInt);

void BM_SetFloat(benchmark::State& state) {
  BenchStore b;
  if (!b.ok) return state.SkipWithError("cannot open the store");
  float f = 0.0f;
  for (auto _ : state) b.store.SetFloat("Sensitivity", f += 1.0f);
  b.store.EndFrame();
}
BENCHMARK(BM_SetFloat);

// A quest record sized string, the common case for string writes.
void BM_SetString(benchmark::State& state) {
  BenchStore b;
  if (!b.ok) return state.SkipWithError("cannot open the store");
  std::string text = "3;12;0;250;Kill targets with the scoped rifle";
  for (auto _ : state) {
    text.back() ^= 1;
    b.store.SetString("Quest_2", text);
  }
  b.store.EndFrame();
}
BENCHMARK(BM_SetString);

// A busy frame on the main thread: four writes and the hand-over to the writer.
void BM_FrameOfFourWritesAndEndFrame(benchmark::State& state) {
  BenchStore b;
  if (!b.ok) return state.SkipWithError("cannot open the store");
  int i = 0;
  for (auto _ : state) {
    ++i;
    b.store.SetInt("SoundEnabled", i & 1);
    b.store.SetInt("QuestOccurance_1", i);
    b.store.SetFloat("Sensitivity", static_cast<float>(i));
    b.store.SetString("Quest_0", std::to_string(i));
    b.store.EndFrame();
  }
}
BENCHMARK(BM_FrameOfFourWritesAndEndFrame);

// From a write and its EndFrame until the writer reports it committed (synced to disk).
void BM_WriteUntilDurable(benchmark::State& state) {
  BenchStore b;
  if (!b.ok) return state.SkipWithError("cannot open the store");
  int i = 0;
  std::vector<double> seconds;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    b.store.SetInt("QuestOccurance_4", ++i);
    std::uint64_t batch = b.store.EndFrame();
    while (b.store.CommittedBatches() < batch) std::this_thread::yield();
    auto end = std::chrono::steady_clock::now();
    seconds.push_back(std::chrono::duration<double>(end - start).count());
    state.SetIterationTime(seconds.back());
  }
  if (!b.store.LastWriteError().empty()) state.SkipWithError(b.store.LastWriteError().c_str());
  // The budget speaks of the typical and the worst case, so both are reported (in milliseconds).
  if (!seconds.empty()) {
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
    state.counters["worst_ms"] = seconds.back() * 1e3;
  }
}
BENCHMARK(BM_WriteUntilDurable)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The main-thread part of saving progress: serialise, Base64, write to the store. The coin changes
// every time so that each write is a real one; the commit at the end of the frame is not measured.
void BM_SaveProgressRecord(benchmark::State& state) {
  BenchStore b;
  if (!b.ok) return state.SkipWithError("cannot open the store");
  tr::PrefsStore::SetMain(&b.store);
  tenring::DataSave save = tenring::test::RealisticProgress();
  for (auto _ : state) {
    ++save.coin;
    tenring::PrefsSerializer::Save("data", save);
  }
  b.store.EndFrame();
  tr::PrefsStore::SetMain(nullptr);
  state.counters["entries"] = static_cast<double>(save.itemLockList.size());
}
BENCHMARK(BM_SaveProgressRecord)->Unit(benchmark::kMicrosecond);

// Loading progress: read from the store, Base64 decode, parse and check, build the record.
void BM_LoadProgressRecord(benchmark::State& state) {
  BenchStore b;
  if (!b.ok) return state.SkipWithError("cannot open the store");
  tr::PrefsStore::SetMain(&b.store);
  tenring::PrefsSerializer::Save("data", tenring::test::RealisticProgress());
  for (auto _ : state) {
    auto save = tenring::PrefsSerializer::Load("data");
    if (!save) {
      state.SkipWithError("the record did not load");
      break;
    }
    benchmark::DoNotOptimize(save);
  }
  b.store.EndFrame();
  tr::PrefsStore::SetMain(nullptr);
}
BENCHMARK(BM_LoadProgressRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
