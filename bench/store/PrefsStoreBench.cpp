#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/store/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh store in a temp directory ($TENRING_BENCH_DIR, when set, picks the disk to measure).
class BenchStore {
 public:
  BenchStore() {
    const char* base = std::getenv("TENRING_BENCH_DIR");
    std::string pattern =
        ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "tenring-bench-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) dir = pattern;
    ok = store.Open(dir / tr::PrefsStore::FILE_NAME).ok;
  }
  ~BenchStore() {
    store.Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  tr::PrefsStore store;
  bool ok = false;
};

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
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    b.store.SetInt("QuestOccurance_4", ++i);
    std::uint64_t batch = b.store.EndFrame();
    while (b.store.CommittedBatches() < batch) std::this_thread::yield();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  if (!b.store.LastWriteError().empty()) state.SkipWithError(b.store.LastWriteError().c_str());
}
BENCHMARK(BM_WriteUntilDurable)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
