/*
 * Checks that UTF-8 decoding, counting and appending agree with each other. Malformed input is
 * never dropped: it turns into replacement characters, and the count must equal the decoded
 * length. The append test then goes the other way, from code point to bytes and back.
 */
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

namespace tr {
namespace {

TEST(Utf8Test, DecodesValidAndReplacesEachInvalidSequenceOnce) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
  };
  const char32_t R = Utf8::REPLACEMENT;
  // A cut-off but possible start, such as E4 B8, becomes one replacement. Bytes that cannot
  // continue a valid sequence are replaced singly, so the surrogate ED A0 80 gives three.
  const Case cases[] = {
      {"ascii", "Ab1", U"Ab1"},
      {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", U"При"},
      {"chinese", "\xE4\xB8\xAD\xE6\x96\x87", U"中文"},
      {"four bytes", "\xF0\x9F\x8E\xAF", U"\U0001F3AF"},
      {"stray continuation", "a\x80z", {U'a', R, U'z'}},
      {"truncated at end", "a\xE4\xB8", {U'a', R}},
      {"truncated before ascii", "\xE4\xB8z", {R, U'z'}},
      {"overlong", "\xC0\xAF", {R, R}},
      {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"invalid lead", "\xFF\xFE", {R, R}},
      {"nul kept", std::string("a\0b", 3), {U'a', U'\0', U'b'}},
  };
  // Reused for every case, so Decode must replace the old contents and not add to them.
  std::vector<char32_t> out;
  for (const Case& c : cases) {
    Utf8::Decode(c.bytes, out);
    EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expected) << c.name;
    EXPECT_EQ(Utf8::CountCodePoints(c.bytes), static_cast<int>(c.expected.size())) << c.name;
  }
}

// The last code point of each encoded length and the first of the next: what Append writes
// decodes back to the code point.
TEST(Utf8Test, AppendWritesEachLengthAndDecodesBack) {
  const struct {
    char32_t cp;
    const char* bytes;
  } cases[] = {
      {U'\x7F', "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  std::vector<char32_t> back;
  for (const auto& c : cases) {
    // Starts with a character already there, to show that Append keeps what the string holds.
    std::string out = "a";
    Utf8::Append(out, c.cp);
    EXPECT_EQ(out, std::string("a") + c.bytes) << std::hex << static_cast<unsigned>(c.cp);
    Utf8::Decode(out, back);
    EXPECT_EQ(back, (std::vector<char32_t>{U'a', c.cp})) << std::hex << static_cast<unsigned>(c.cp);
  }
}

}  // namespace
}  // namespace tr
