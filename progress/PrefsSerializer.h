#pragma once
#include <optional>
#include <string_view>

#include "platform/serial/SerialResult.h"
#include "progress/DataSave.h"

namespace tenring {

// A whole progress record under one key, as Base64 of its MS-NRBF form.
class PrefsSerializer {
 public:
  static void Save(std::string_view prefKey, const DataSave& serializableObject);
  // Nothing when the key holds no text. Text that does not decode is logged with the reason and
  // gives nothing as well; the caller decides what to do with the stored text (it is left as is).
  static std::optional<DataSave> Load(std::string_view prefKey);
  // The record under the key, or why it cannot be read: an empty (or absent) text, bad Base64, or
  // a graph that is not a progress record, with the offset at which it stopped making sense.
  static tr::SerialResult<DataSave> Read(std::string_view prefKey);
};

}  // namespace tenring
