#include "platform/serial/NrbfByteReader.h"

namespace tr {
namespace {

// Length of the UTF-8 sequence starting at s (strict: no overlong forms, no surrogates, at most
// U+10FFFF), or 0 when it is not valid. Stores the code point.
std::size_t Utf8Sequence(const std::uint8_t* s, std::size_t avail, char32_t& cp) {
  const std::uint8_t b0 = s[0];
  std::size_t len;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xe0) == 0xc0) {
    len = 2, cp = b0 & 0x1f, min = 0x80;
  } else if ((b0 & 0xf0) == 0xe0) {
    len = 3, cp = b0 & 0x0f, min = 0x800;
  } else if ((b0 & 0xf8) == 0xf0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (avail < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((s[i] & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (s[i] & 0x3f);
  }
  if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  return len;
}

// Where the first byte that does not start a valid sequence lies, or the size when there is none.
std::size_t FirstInvalidUtf8(const std::uint8_t* s, std::size_t size) {
  for (std::size_t i = 0; i < size;) {
    if (s[i] < 0x80) {  // most of our text is ASCII
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t n = Utf8Sequence(s + i, size - i, cp);
    if (n == 0) return i;
    i += n;
  }
  return size;
}

}  // namespace

void NrbfByteReader::Fail(std::size_t offset, std::string message) {
  throw Failure{SerialError{offset, std::move(message)}};
}

void NrbfByteReader::Short(std::size_t count, std::string_view what) const {
  Fail(pos, "stream ends while reading " + std::string(what) + ": " + std::to_string(count) +
                " bytes needed, " + std::to_string(Remaining()) + " left");
}

std::string NrbfByteReader::LengthPrefixedString(std::string_view what) {
  const std::size_t start = pos;
  std::uint32_t length = 0;
  for (int i = 0;; ++i) {
    const std::uint8_t b = U8(what);
    if (i == 4 && (b & 0xf8) != 0) Fail(start, "length of " + std::string(what) + " does not fit 31 bits");
    length |= std::uint32_t{b & 0x7fu} << (7 * i);
    if ((b & 0x80) == 0) break;
  }
  if (length > Remaining()) {
    Fail(start, std::string(what) + " claims " + std::to_string(length) + " bytes, " +
                    std::to_string(Remaining()) + " left");
  }
  const std::uint8_t* s = data.data() + pos;
  if (const std::size_t bad = FirstInvalidUtf8(s, length); bad < length) {
    Fail(pos + bad, std::string(what) + " is not valid UTF-8");
  }
  std::string text(reinterpret_cast<const char*>(s), length);
  pos += length;
  return text;
}

char16_t NrbfByteReader::Utf8Char(std::string_view what) {
  Need(1, what);
  char32_t cp = 0;
  const std::size_t n = Utf8Sequence(data.data() + pos, Remaining(), cp);
  if (n == 0) Fail(pos, std::string(what) + " is not a valid UTF-8 character");
  if (cp > 0xffff) Fail(pos, std::string(what) + " lies outside the 16-bit range of a Char");
  pos += n;
  return static_cast<char16_t>(cp);
}

}  // namespace tr
