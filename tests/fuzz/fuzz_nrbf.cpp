// MS-NRBF decoding of arbitrary bytes, as a generic graph and as the progress record: never a
// crash, hang or runaway allocation; whatever decodes survives an encode and a second decode.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/serial/NrbfReader.h"
#include "platform/serial/NrbfWriter.h"
#include "progress/DataSaveFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);

  const auto graph = tr::NrbfReader::Read(bytes);
  if (graph.Ok()) {
    const auto written = tr::NrbfWriter::Write(graph.Value());
    const auto again = tr::NrbfReader::Read(written);
    if (!again.Ok() || !tr::NrbfGraph::Same(graph.Value(), again.Value())) std::abort();
    if (tr::NrbfWriter::Write(again.Value()) != written) std::abort();
  } else if (graph.Error().offset > size || graph.Error().message.empty()) {
    std::abort();
  }

  const auto save = tenring::DataSaveFormat::Decode(bytes);
  if (save.Ok()) {
    const auto again = tenring::DataSaveFormat::Decode(tenring::DataSaveFormat::Encode(save.Value()));
    if (!again.Ok() || !(again.Value() == save.Value())) std::abort();
  }
  return 0;
}
