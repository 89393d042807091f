#include "platform/ui/text/Utf8.h"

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
  std::vector<char32_t> out;
  for (const Case& c : cases) {
    Utf8::Decode(c.bytes, out);
    EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expected) << c.name;
    EXPECT_EQ(Utf8::CountCodePoints(c.bytes), static_cast<int>(c.expected.size())) << c.name;
  }
}

}  // namespace
}  // namespace tr
