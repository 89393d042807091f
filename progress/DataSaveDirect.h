#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "progress/DataSave.h"

namespace tenring {

// The progress record written and read straight to and from bytes, without an object graph in
// between, at a fifth of the generic path's cost, so that every unlock and every start can afford
// it. Encode gives the bytes the generic writer gives (tests compare the two over a table of
// records). Decode takes a stream only when it is exactly Encode's output for the values it reads
// and within every bound of the generic reader; anything else (a .NET list with spare capacity, a
// later build's members, non-ASCII text, a damaged or hostile stream) is left to the generic
// reader, which also says what is wrong.
class DataSaveDirect {
 public:
  static std::vector<std::uint8_t> Encode(const DataSave& save);
  // True, with save filled, when the stream is this writer's own output.
  static bool Decode(std::span<const std::uint8_t> bytes, DataSave& save);
};

}  // namespace tenring
