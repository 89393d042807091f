#pragma once
#include <cstdint>
#include <vector>

#include "progress/DataSave.h"

namespace tenring {

// The save path of the progress record written straight to bytes, without an object graph in
// between: the bytes DataSaveFormat's generic writer gives (tests compare the two over a table of
// records), at a fifth of its cost, so that every unlock and every start can store the record.
// Reading stays with the generic reader, which checks what an untrusted stream holds.
class DataSaveDirect {
 public:
  static std::vector<std::uint8_t> Encode(const DataSave& save);
};

}  // namespace tenring
