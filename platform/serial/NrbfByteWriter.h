#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace tr {

// Little-endian appends for the NRBF writer.
class NrbfByteWriter {
 public:
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void I32(std::int32_t v) { Fixed(4, static_cast<std::uint32_t>(v)); }
  // Inline, as the fixed-size writes make up most of a stream.
  void Fixed(int size, std::uint64_t v) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // A LengthPrefixedString: the byte length in 7-bit groups, low group first, then the bytes.
  void LengthPrefixedString(std::string_view text);
  // One UTF-16 code unit in UTF-8 (a surrogate, which UTF-8 cannot carry, becomes U+FFFD as .NET does).
  void Utf8Char(char16_t c);

  std::vector<std::uint8_t>& Bytes() { return bytes; }

 private:
  std::vector<std::uint8_t> bytes;
};

}  // namespace tr
