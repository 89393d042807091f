#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/serial/SerialResult.h"

namespace tr {

// Bounds-checked little-endian reads over a byte span, for the NRBF reader. Every read either
// succeeds or throws Failure naming what was being read and where; NrbfReader turns that into its
// result, so no exception leaves the serial module.
class NrbfByteReader {
 public:
  struct Failure {
    SerialError error;
  };

  explicit NrbfByteReader(std::span<const std::uint8_t> bytes) : data(bytes) {}

  std::size_t Offset() const { return pos; }
  std::size_t Size() const { return data.size(); }
  std::size_t Remaining() const { return data.size() - pos; }
  bool AtEnd() const { return pos == data.size(); }

  // The fixed-size reads are inline: a stream is mostly made of them.
  std::uint8_t U8(std::string_view what) {
    Need(1, what);
    return data[pos++];
  }
  std::int32_t I32(std::string_view what) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Fixed(4, what)));
  }
  // An unsigned little-endian value of 1, 2, 4 or 8 bytes.
  std::uint64_t Fixed(int size, std::string_view what) {
    const auto n = static_cast<std::size_t>(size);
    Need(n, what);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{data[pos + i]} << (8 * i);
    pos += n;
    return v;
  }
  // A LengthPrefixedString: a 7-bit encoded length of at most 5 bytes, then that many bytes of
  // UTF-8 (checked).
  std::string LengthPrefixedString(std::string_view what);
  // One character in UTF-8, as .NET writes a Char: a code point below 0x10000 that is no surrogate.
  char16_t Utf8Char(std::string_view what);

  [[noreturn]] static void Fail(std::size_t offset, std::string message);

 private:
  void Need(std::size_t count, std::string_view what) const {
    if (Remaining() < count) [[unlikely]]
      Short(count, what);
  }
  [[noreturn]] void Short(std::size_t count, std::string_view what) const;

  std::span<const std::uint8_t> data;
  std::size_t pos = 0;
};

}  // namespace tr
