/*
 * Upper-cases Latin and Cyrillic letters while copying <...> tags through unchanged.
 */
#include "localisation/TextCase.h"

#include <vector>

#include "platform/core/Utf8.h"

namespace tenring {
namespace {

char32_t Upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  // 0xF7 is the division sign, which sits among the letters and has no capital.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  // This row lies 0x50 above its capitals: 0x451 becomes 0x401.
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

}  // namespace

std::string UpperOutsideMarkup(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t at = 0;
  std::vector<char32_t> chars;
  while (at < utf8.size()) {
    const std::size_t open = utf8.find('<', at);
    // A '<' that is never closed counts as plain text: "a<b>c" gives "A<b>C", but "a<b" gives
    // "A<B".
    const std::size_t close = open == std::string_view::npos ? open : utf8.find('>', open);
    const std::size_t plainEnd = close == std::string_view::npos ? utf8.size() : open;
    chars.clear();
    tr::Utf8::Decode(utf8.substr(at, plainEnd - at), chars);
    for (char32_t c : chars) tr::Utf8::Append(out, Upper(c));
    if (close == std::string_view::npos) break;
    out.append(utf8.substr(open, close - open + 1));
    at = close + 1;
  }
  return out;
}

}  // namespace tenring
