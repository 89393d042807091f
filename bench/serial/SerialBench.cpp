#include <benchmark/benchmark.h>

#include "platform/serial/Base64.h"
#include "platform/serial/NrbfReader.h"
#include "progress/DataSaveFormat.h"

namespace {

using tenring::DataSave;
using tenring::DataSaveFormat;

// A progress record of a player well into the game: about 200 lock entries, 8 part sets, 8 camos.
DataSave Realistic() {
  DataSave save;
  save.coin = 73519;
  save.version = 2;
  for (int weapon = 0; weapon < 8; ++weapon) {
    for (int part = 0; part < 18; ++part) {
      save.itemLockList.emplace_back(std::to_string(weapon) + "part" + std::to_string(part), part % 3 != 0);
    }
    for (int camo = 0; camo < 6; ++camo) {
      save.itemLockList.emplace_back(std::to_string(weapon) + "camo" + std::to_string(camo), camo > 1);
    }
    save.partEquipLis.emplace_back(std::vector<int>{weapon, weapon + 20, weapon + 40});
    save.camoEquipList.push_back(weapon % 4);
  }
  for (int range = 1; range <= 6; ++range)
    save.itemLockList.emplace_back("range" + std::to_string(range), range > 2);
  for (int weapon = 0; weapon < 8; ++weapon)
    save.itemLockList.emplace_back("choose" + std::to_string(weapon), weapon > 0);
  return save;
}

// What Save does: serialise, then Base64.
void BM_EncodeBase64(benchmark::State& state) {
  const DataSave save = Realistic();
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = DataSaveFormat::EncodeBase64(save);
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["entries"] = static_cast<double>(save.itemLockList.size());
  state.counters["base64_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodeBase64);

// What Load does: Base64, then parse and check the record.
void BM_DecodeBase64(benchmark::State& state) {
  const std::string text = DataSaveFormat::EncodeBase64(Realistic());
  for (auto _ : state) {
    auto save = DataSaveFormat::DecodeBase64(text);
    if (!save.Ok()) state.SkipWithError(save.Error().Describe().c_str());
    benchmark::DoNotOptimize(save);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeBase64);

// The parts alone: NRBF encoding, NRBF parsing into a graph, Base64 decoding.
void BM_EncodeNrbf(benchmark::State& state) {
  const DataSave save = Realistic();
  for (auto _ : state) benchmark::DoNotOptimize(DataSaveFormat::Encode(save));
}
BENCHMARK(BM_EncodeNrbf);

void BM_ReadNrbfGraph(benchmark::State& state) {
  const auto bytes = DataSaveFormat::Encode(Realistic());
  for (auto _ : state) benchmark::DoNotOptimize(tr::NrbfReader::Read(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadNrbfGraph);

void BM_Base64Decode(benchmark::State& state) {
  const std::string text = DataSaveFormat::EncodeBase64(Realistic());
  for (auto _ : state) benchmark::DoNotOptimize(tr::Base64Decode(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Base64Decode);

}  // namespace
