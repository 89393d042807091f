/*
 * Checks that Base64Encode and Base64Decode undo each other and that the decoder refuses text the
 * encoder would not produce. Known pairs are run in both directions, then byte strings of growing
 * length, then bad texts with the offset and message expected for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/serial/Base64.h"

namespace tr {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

TEST(Base64, Rfc4648VectorsBothWays) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64Encode(Bytes(plain)), encoded) << plain;
    const auto decoded = Base64Decode(encoded);
    ASSERT_TRUE(decoded.Ok()) << encoded << ": " << decoded.Error().Describe();
    EXPECT_EQ(decoded.Value(), Bytes(plain)) << encoded;
  }
}

// The input grows by one byte each pass, from length 0 to 258, with values running down from 255.
// At lengths 256, 257 and 258 it holds all 256 values and still covers each remainder modulo 3.
TEST(Base64, RoundTripsEveryByteAtEveryTailLength) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 259; ++i) {
    const auto text = Base64Encode(bytes);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(text.find_first_of("\r\n "), std::string::npos);
    const auto back = Base64Decode(text);
    ASSERT_TRUE(back.Ok()) << back.Error().Describe();
    ASSERT_EQ(back.Value(), bytes);
    bytes.push_back(static_cast<std::uint8_t>(255 - i));
  }
  EXPECT_EQ(Base64Encode(std::vector<std::uint8_t>{0xfb, 0xff, 0xbf}), "+/+/");
}

// Length is judged before content, with the end of the text as offset: the 9-character text with a
// line break gives 9, not the 4 of the break itself. In "Zh==" the h stands for 33, binary 100001,
// whose low four bits belong to no byte and are not all zero, so the error is at 1.
TEST(Base64, RejectsAnythingButCanonicalText) {
  struct Case {
    std::string text;
    std::size_t offset;
    const char* fragment;
  };
  const Case cases[] = {
      {"Zg=", 3, "multiple of 4"},
      {"Zm9vY", 5, "multiple of 4"},
      {"Zm9v\nZm8=", 9, "multiple of 4"},
      {"Zm9\n", 3, "byte 0x0a is not a Base64 character"},
      {"Zm 9", 2, "byte 0x20 is not"},
      {"Zm-9", 2, "'-' is not"},
      {"Zm_9", 2, "'_' is not"},
      {std::string("Zm\0"
                   "9",
                   4),
       2, "byte 0x00"},
      {"\xc3\xa9Zm", 0, "byte 0xc3"},
      {"====", 0, "padding"},
      {"Z===", 1, "padding"},
      {"Zg=a", 2, "padding"},
      {"Zg==Zm8=", 2, "padding"},
      {"Zh==", 1, "non-zero unused bits"},
      {"Zm9=", 2, "non-zero unused bits"},
  };
  for (const auto& c : cases) {
    const auto result = Base64Decode(c.text);
    ASSERT_FALSE(result.Ok()) << c.text;
    EXPECT_EQ(result.Error().offset, c.offset) << c.text << ": " << result.Error().message;
    EXPECT_NE(result.Error().message.find(c.fragment), std::string::npos)
        << c.text << ": " << result.Error().message;
  }
}

}  // namespace
}  // namespace tr
