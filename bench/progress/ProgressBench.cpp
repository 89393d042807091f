// The progress holder on the main thread. Budgets: Setting.Init with a stored record of 8 part sets
// and 200 lock entries (load, migration check, repair, store back) at most 100 µs; an unlock (the
// lock write and SaveProgress) at most 50 µs. The store is a real file; its commits run on the
// store's writer thread and are not measured, its hand-over at the end of the frame is.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/GameBench.h"
#include "progress/DataSaveFormat.h"
#include "progress/Setting.h"
#include "tests/support/ProgressRecord.h"

namespace {

// The game on a store file, its Setting not yet initialised.
using Holder = tenring::bench::StoredGame;

// The realistic record with one camouflage bought on a single weapon, so that the repair has work
// and the record stored back differs from the one read: every store back is a real write.
std::string RecordNeedingRepair() {
  tenring::DataSave save = tenring::test::RealisticProgress();
  for (auto& lock : save.itemLockList)
    if (lock.nameObjId == "3camo4") lock.isLock = false;
  return tenring::DataSaveFormat::EncodeBase64(save);
}

void BM_SettingInit(benchmark::State& state) {
  Holder h;
  if (!h.ok) return state.SkipWithError("cannot set up the holder");
  const std::string stored = RecordNeedingRepair();
  for (auto _ : state) {
    h.store.SetString(tenring::Setting::PREFS_KEY, stored);
    h.setting->Init();
    h.store.EndFrame();
  }
  if (h.setting->ds.itemLockList.size() != 200) state.SkipWithError("the record did not load");
  state.counters["entries"] = static_cast<double>(h.setting->ds.itemLockList.size());
}
BENCHMARK(BM_SettingInit)->Unit(benchmark::kMicrosecond);

// The usual start: the stored record needs neither migration nor repair, so nothing is stored back.
void BM_SettingInitUnchanged(benchmark::State& state) {
  Holder h;
  if (!h.ok) return state.SkipWithError("cannot set up the holder");
  h.store.SetString(tenring::Setting::PREFS_KEY,
                    tenring::DataSaveFormat::EncodeBase64(tenring::test::RealisticProgress()));
  for (auto _ : state) {
    h.setting->Init();
    h.store.EndFrame();
  }
  if (h.setting->ds.itemLockList.size() != 200) state.SkipWithError("the record did not load");
}
BENCHMARK(BM_SettingInitUnchanged)->Unit(benchmark::kMicrosecond);

// Locks alternate so that every write changes the record and the stored text.
void BM_Unlock(benchmark::State& state) {
  Holder h;
  if (!h.ok) return state.SkipWithError("cannot set up the holder");
  h.store.SetString(tenring::Setting::PREFS_KEY,
                    tenring::DataSaveFormat::EncodeBase64(tenring::test::RealisticProgress()));
  h.setting->Init();
  bool lock = false;
  for (auto _ : state) {
    h.setting->OnLockSaveItem("5part7", lock, 0);
    h.store.EndFrame();
    lock = !lock;
  }
}
BENCHMARK(BM_Unlock)->Unit(benchmark::kMicrosecond);

}  // namespace
