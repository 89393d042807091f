/*
 * Converts between UTF-8 bytes and code points. Decode and CountCodePoints both step through the
 * text with Next, so the count equals the number of elements Decode yields. Next uses up at least
 * one byte per call, which ends both loops on any input.
 */
#include "platform/core/Utf8.h"

#include <cstdint>

namespace tr {

namespace {

// Decodes one character at s[i]; advances i past it (past the invalid prefix on error).
char32_t Next(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte (excludes overlongs, surrogates)
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    // Only this one byte is used up, whether a stray continuation byte or one that can start no
    // valid sequence.
    return Utf8::REPLACEMENT;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return Utf8::REPLACEMENT;
    const std::uint8_t b = byte(i);
    // The offending byte is left for the next call: E2 82 41 gives U+FFFD and then 'A'.
    if (b < lo || b > hi) return Utf8::REPLACEMENT;
    lo = 0x80;
    hi = 0xBF;
    // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
    ++i;
  }
  return cp;
}

}  // namespace

void Utf8::Decode(std::string_view utf8, std::vector<char32_t>& out) {
  out.clear();
  // Each code point takes at least one byte, so the vector never has to grow.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) out.push_back(Next(utf8, i));
}

int Utf8::CountCodePoints(std::string_view utf8) {
  int count = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    Next(utf8, i);
    ++count;
  }
  return count;
}

// Expects a valid code point: surrogates and values above U+10FFFF are not replaced here.
void Utf8::Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace tr
