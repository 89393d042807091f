#include <gtest/gtest.h>

#include "platform/net/HtmlEntities.h"

namespace {

using tr::net::DecodeHtmlEntities;

TEST(HtmlEntities, DecodesNamedAndNumericReferencesAsTheStandardDoes) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Q &amp; A", "Q & A"},
      {"&lt;b&gt;", "<b>"},
      {"&quot;&apos;&nbsp;", "\"'\u00a0"},
      {"&#65;&#x42;&#X43;", "ABC"},
      {"&#9679;", "\u25cf"},
      {"&ampx &amp", "&x &"},                         // legacy names need no ";"
      {"&notit; &notin;", "\u00acit; \u2209"},        // the longest name that fits wins
      {"&NotNestedGreaterGreater;", "\u2aa2\u0338"},  // two code points
      {"&#0; &#xD800; &#x110000;", "\ufffd \ufffd \ufffd"},
      {"&#128;", "\u20ac"},  // the C1 range reads as windows-1252
      {"&#99999999999999999999;", "\ufffd"},
      {"&unknown; & &# &#x;", "&unknown; & &# &#x;"},
      {"&", "&"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeHtmlEntities(c.in), c.out) << c.in;
}

}  // namespace
