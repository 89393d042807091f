/*
 * Times the progress record's codec as whole save and load paths and as single stages, so that a
 * slow path can be traced to one of them. The benchmarks share the record from RealisticProgress,
 * made before the timed loop; the decoding ones get their input from the encoder, so a format
 * change reaches both directions together.
 */
#include <benchmark/benchmark.h>

#include "platform/serial/Base64.h"
#include "platform/serial/NrbfReader.h"
#include "progress/DataSaveFormat.h"
#include "tests/support/ProgressRecord.h"

namespace {

using tenring::DataSave;
using tenring::DataSaveFormat;

// What Save does: serialise, then Base64.
void BM_EncodeBase64(benchmark::State& state) {
  const DataSave save = tenring::test::RealisticProgress();
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = DataSaveFormat::EncodeBase64(save);
    // The text dies with its iteration, so its length is kept outside the loop for the counter.
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["entries"] = static_cast<double>(save.itemLockList.size());
  state.counters["base64_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodeBase64);

// What Load does: Base64, then parse and check the record.
void BM_DecodeBase64(benchmark::State& state) {
  const std::string text = DataSaveFormat::EncodeBase64(tenring::test::RealisticProgress());
  for (auto _ : state) {
    auto save = DataSaveFormat::DecodeBase64(text);
    if (!save.Ok()) state.SkipWithError(save.Error().Describe().c_str());
    benchmark::DoNotOptimize(save);
  }
  // Counts Base64 text, not the record's raw bytes: 300 raw bytes are 400 characters, so this rate
  // is not directly comparable with BM_ReadNrbfGraph's.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeBase64);

// The parts alone: NRBF encoding, NRBF parsing into a graph, Base64 decoding.
void BM_EncodeNrbf(benchmark::State& state) {
  const DataSave save = tenring::test::RealisticProgress();
  for (auto _ : state) benchmark::DoNotOptimize(DataSaveFormat::Encode(save));
}
BENCHMARK(BM_EncodeNrbf);

void BM_ReadNrbfGraph(benchmark::State& state) {
  const auto bytes = DataSaveFormat::Encode(tenring::test::RealisticProgress());
  // Handing over the result keeps the compiler from dropping a parse that nothing reads.
  for (auto _ : state) benchmark::DoNotOptimize(tr::NrbfReader::Read(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadNrbfGraph);

void BM_Base64Decode(benchmark::State& state) {
  const std::string text = DataSaveFormat::EncodeBase64(tenring::test::RealisticProgress());
  for (auto _ : state) benchmark::DoNotOptimize(tr::Base64Decode(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Base64Decode);

}  // namespace
