#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace tr::test {

// Builds NRBF byte streams by hand, field by field, so a test shows the layout it means.
struct NrbfBytes {
  std::vector<std::uint8_t> bytes;

  std::size_t Size() const { return bytes.size(); }
  NrbfBytes& U8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  NrbfBytes& I32(std::int32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // LengthPrefixedString with a one-byte length (texts under 128 bytes).
  NrbfBytes& Str(std::string_view s) {
    bytes.push_back(static_cast<std::uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  NrbfBytes& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  NrbfBytes& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
  NrbfBytes& String(std::int32_t id, std::string_view text) { return U8(6).I32(id).Str(text); }
  NrbfBytes& Ref(std::int32_t id) { return U8(9).I32(id); }
  NrbfBytes& End() { return U8(11); }
};

}  // namespace tr::test
