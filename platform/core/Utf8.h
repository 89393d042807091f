#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tr {

// UTF-8 to code points and back. Each maximal invalid subsequence (a stray continuation byte, a truncated
// or overlong sequence, a surrogate, a value above U+10FFFF) becomes one U+FFFD, so any byte
// string decodes and the character count is well defined.
class Utf8 {
 public:
  static constexpr char32_t REPLACEMENT = 0xFFFD;
  static void Decode(std::string_view utf8, std::vector<char32_t>& out);
  static int CountCodePoints(std::string_view utf8);
  // Appends code point cp as UTF-8.
  static void Append(std::string& out, char32_t cp);
};

}  // namespace tr
