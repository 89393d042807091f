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
  std::size_t Remaining() const { return data.size() - pos; }
  bool AtEnd() const { return pos == data.size(); }

  std::uint8_t U8(std::string_view what);
  std::int32_t I32(std::string_view what);
  // An unsigned little-endian value of 1, 2, 4 or 8 bytes.
  std::uint64_t Fixed(int size, std::string_view what);
  // A LengthPrefixedString: a 7-bit encoded length of at most 5 bytes, then that many bytes of
  // UTF-8 (checked).
  std::string LengthPrefixedString(std::string_view what);
  // One character in UTF-8, as .NET writes a Char: a code point below 0x10000 that is no surrogate.
  char16_t Utf8Char(std::string_view what);

  // True when bytes are strict UTF-8, by the rule LengthPrefixedString applies.
  static bool ValidUtf8(std::span<const std::uint8_t> bytes);

  [[noreturn]] static void Fail(std::size_t offset, std::string message);

 private:
  void Need(std::size_t count, std::string_view what) const;

  std::span<const std::uint8_t> data;
  std::size_t pos = 0;
};

}  // namespace tr
