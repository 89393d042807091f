// Base64 decoding of arbitrary text: never a crash; what decodes is canonical (re-encodes to the
// same text); and any bytes survive an encode and decode.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/serial/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto decoded = tr::Base64Decode(text);
  if (decoded.Ok()) {
    if (tr::Base64Encode(decoded.Value()) != text) std::abort();
  } else if (decoded.Error().offset > size || decoded.Error().message.empty()) {
    std::abort();
  }

  const std::vector<std::uint8_t> bytes(data, data + size);
  const auto back = tr::Base64Decode(tr::Base64Encode(bytes));
  if (!back.Ok() || back.Value() != bytes) std::abort();
  return 0;
}
