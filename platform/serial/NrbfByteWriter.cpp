/*
 * Appends the two variable-length encodings, a length-prefixed string and a single character, to
 * the same buffer the inline fixed-size writes fill.
 */
#include "platform/serial/NrbfByteWriter.h"

namespace tr {

void NrbfByteWriter::LengthPrefixedString(std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  // The test comes last, so an empty text still writes its one zero length byte; a text of 300
  // bytes gets the prefix 0xac 0x02.
  do {
    std::uint8_t b = length & 0x7f;
    length >>= 7;
    if (length != 0) b |= 0x80;
    bytes.push_back(b);
  } while (length != 0);
  bytes.insert(bytes.end(), text.begin(), text.end());
}

void NrbfByteWriter::Utf8Char(char16_t c) {
  char32_t cp = c;
  if (cp >= 0xd800 && cp <= 0xdfff) cp = 0xfffd;
  if (cp < 0x80) {
    bytes.push_back(static_cast<std::uint8_t>(cp));
  } else if (cp < 0x800) {
    bytes.push_back(static_cast<std::uint8_t>(0xc0 | (cp >> 6)));
    bytes.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3f)));
  } else {
    bytes.push_back(static_cast<std::uint8_t>(0xe0 | (cp >> 12)));
    bytes.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3f)));
    bytes.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3f)));
  }
}

}  // namespace tr
