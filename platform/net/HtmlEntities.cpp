/*
 * Replaces character references in a text with the UTF-8 they stand for, in one pass from left to
 * right. DecodeHtmlEntities copies plain stretches and hands each "&" to DecodeNumeric or
 * DecodeNamed, which append the result and return how much input they used. A return of 0 means no
 * reference, and the "&" is kept as text.
 */
#include "platform/net/HtmlEntities.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Utf8.h"
#include "platform/net/HtmlEntityTable.h"

namespace tr::net {

namespace {

constexpr size_t MAX_NAME = 32;  // longest name in the table, ";" included

// A binary search, so NAMED must stay sorted by byte value. Names are case-sensitive and count
// with their ";" if they have one.
const char* FindNamed(std::string_view name) {
  const auto* begin = std::begin(entities::NAMED);
  const auto* end = std::end(entities::NAMED);
  const auto* it = std::lower_bound(begin, end, name, [](const entities::Named& n, std::string_view key) {
    return std::string_view(n.name) < key;
  });
  return it != end && std::string_view(it->name) == name ? it->value : nullptr;
}

bool IsNameChar(char c) {
  return c != '\t' && c != '\n' && c != '\f' && c != ' ' && c != '<' && c != '&' && c != '#' && c != ';';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes a numeric reference at text[i] == '&', text[i + 1] == '#'; returns the characters used,
// or 0 when there are no digits.
size_t DecodeNumeric(std::string_view text, size_t i, std::string& out) {
  size_t k = i + 2;
  const bool hex = k < text.size() && (text[k] == 'x' || text[k] == 'X');
  if (hex) ++k;
  const size_t digits = k;
  std::uint64_t value = 0;
  bool overflow = false;
  for (; k < text.size(); ++k) {
    const int d = hex ? HexValue(text[k]) : (text[k] >= '0' && text[k] <= '9' ? text[k] - '0' : -1);
    if (d < 0) break;
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
    // Pinned just above the last code point, so any number of further digits cannot wrap round to
    // a valid one.
    if (value > 0x10FFFF) overflow = true, value = 0x110000;
  }
  if (k == digits) return 0;
  if (k < text.size() && text[k] == ';') ++k;
  const auto code = static_cast<std::uint32_t>(value);
  // Looked up before the range checks, so a replacement in the table wins over U+FFFD.
  for (const auto& r : entities::REPLACED)
    if (r.code == code) {
      out += r.value;
      return k - i;
    }
  if (overflow || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    Utf8::Append(out, 0xFFFD);
  } else if (std::find(std::begin(entities::DROPPED), std::end(entities::DROPPED), code) ==
             std::end(entities::DROPPED)) {
    Utf8::Append(out, code);
  }
  // Dropped codes append nothing but still count as used. "&#x41;" gives "A" and returns 6.
  return k - i;
}

// Decodes a named reference at text[i] == '&'; the longest name in the table that prefixes the
// run of name characters wins. Returns the characters used, or 0 when none matches.
size_t DecodeNamed(std::string_view text, size_t i, std::string& out) {
  size_t k = i + 1;
  while (k < text.size() && k - (i + 1) < MAX_NAME && IsNameChar(text[k])) ++k;
  size_t n = k - (i + 1);
  if (n == 0) return 0;
  if (k < text.size() && text[k] == ';') {
    if (const char* v = FindNamed(text.substr(i + 1, n + 1))) {
      out += v;
      return n + 2;
    }
  }
  // Only names without ";" can match here. "&ampx;" fails as "ampx;" and "ampx", then matches
  // "amp" and returns 4, leaving "x;" as text.
  for (; n >= 1; --n)
    if (const char* v = FindNamed(text.substr(i + 1, n))) {
      out += v;
      return n + 1;
    }
  return 0;
}

}  // namespace

std::string DecodeHtmlEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t amp = text.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, amp - i));
    size_t used = 0;
    if (amp + 1 < text.size() && text[amp + 1] == '#')
      used = DecodeNumeric(text, amp, out);
    else
      used = DecodeNamed(text, amp, out);
    if (used == 0) {
      out += '&';
      used = 1;
    }
    // Decoded output is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
    i = amp + used;
  }
  return out;
}

}  // namespace tr::net
