#include "platform/ui/text/RichText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "platform/core/Utf8.h"

namespace tr {
namespace {

struct Parsed {
  std::string visible;           // the characters drawn, markup removed (ASCII cases)
  std::vector<CharStyle> drawn;  // their styles
};

Parsed ParseText(std::string_view text, bool rich = true) {
  std::vector<char32_t> cps;
  Utf8::Decode(text, cps);
  std::vector<CharStyle> styles;
  CharStyle base;
  base.size = 20.f;
  RichText::Parse(cps, rich, base, styles);
  EXPECT_EQ(styles.size(), cps.size()) << text;
  Parsed p;
  for (std::size_t i = 0; i < cps.size() && i < styles.size(); ++i) {
    if (styles[i].markup) continue;
    p.visible += static_cast<char>(cps[i]);
    p.drawn.push_back(styles[i]);
  }
  return p;
}

// Style of each visible character as a compact code: b, i, size, colour (r channel as a byte).
std::string Code(const CharStyle& s) {
  std::ostringstream c;
  if (s.bold) c << 'b';
  if (s.italic) c << 'i';
  if (s.size != 20.f) c << 's' << static_cast<int>(s.size);
  if (s.color != Color(1.f)) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    c << 'c' << byte(s.color.r) << ',' << byte(s.color.g) << ',' << byte(s.color.b) << ',' << byte(s.color.a);
  }
  return c.str().empty() ? "-" : c.str();
}

std::string Codes(const Parsed& p) {
  std::ostringstream out;
  for (std::size_t i = 0; i < p.drawn.size(); ++i) out << (i ? " " : "") << Code(p.drawn[i]);
  return out.str();
}

TEST(RichTextTest, MarkupTable) {
  struct Case {
    const char* text;
    const char* visible;  // nullptr: the whole text, as typed
    const char* styles;   // one code per visible character; nullptr: all plain
  };
  const Case cases[] = {
      {"a<b>b</b>c", "abc", "- b -"},
      {"<i>x</i>", "x", "i"},
      {"<b><i>x</i>y</b>", "xy", "bi b"},
      {"<color=#FF0000>r</color>", "r", "c255,0,0,255"},
      {"<color=#00ff0080>g</color>", "g", "c0,255,0,128"},
      {"<color=red>r</color>", "r", "c255,0,0,255"},
      {"<size=40>L</size>s", "Ls", "s40 -"},
      {"<size=40><size=10>t</size>m</size>", "tm", "s10 s40"},
      {"<color=#0000ff>a<color=#00ff00>b</color>c</color>", "abc", "c0,0,255,255 c0,255,0,255 c0,0,255,255"},
      // Upper-cased text keeps its markup working.
      {"<COLOR=#00FFC0>Q</COLOR><B>W</B>", "QW", "c0,255,192,255 b"},
      // Without a matching close a tag is text.
      {"<b>x", nullptr, nullptr},
      {"x</b>", nullptr, nullptr},
      {"<u>x</u>", nullptr, nullptr},
      {"<b>x</i>", nullptr, nullptr},
      // A close ends its own innermost tag; what was opened inside and left open is text.
      {"<b><i>x</b>", "<i>x", "b b b b"},
      {"<b><i>x</b></i>", "<i>x</i>", "b b b b - - - -"},
      // Malformed values and cut-off tags are text (and so is the close they no longer match).
      {"<color=#12345>x</color>", nullptr, nullptr},
      {"<color=#GG0000>x</color>", nullptr, nullptr},
      {"<size=-3>x</size>", nullptr, nullptr},
      {"<size=>x</size>", nullptr, nullptr},
      {"<b=1>x</b>", nullptr, nullptr},
      {"<b>x</b", nullptr, nullptr},
      {"<colo", nullptr, nullptr},
      {"<", nullptr, nullptr},
      {"a < b > c", nullptr, nullptr},
      {"<<b>x</b>", "<x", "- b"},
      // Huge sizes are clamped.
      {"<size=100000>x</size>", "x", "s256"},
  };
  for (const Case& c : cases) {
    const Parsed p = ParseText(c.text);
    EXPECT_EQ(p.visible, c.visible ? c.visible : c.text) << c.text;
    std::ostringstream plain;
    for (std::size_t i = 0; i < p.visible.size(); ++i) plain << (i ? " -" : "-");
    EXPECT_EQ(Codes(p), c.styles ? std::string(c.styles) : plain.str()) << c.text;
  }
}

TEST(RichTextTest, RichOffShowsMarkupAsText) {
  const Parsed p = ParseText("<b>x</b>", false);
  EXPECT_EQ(p.visible, "<b>x</b>");
  EXPECT_EQ(Codes(p), "- - - - - - - -");
}

TEST(RichTextTest, DeepAndPathologicalMarkupStaysLinear) {
  // Many unclosed '<' and a deep nest: no hang, no crash, every character accounted for.
  std::string text(20000, '<');
  for (int i = 0; i < 2000; ++i) text += "<b>";
  text += "x";
  for (int i = 0; i < 2000; ++i) text += "</b>";
  const Parsed p = ParseText(text);
  EXPECT_EQ(p.visible, std::string(20000, '<') + "x");
  EXPECT_TRUE(p.drawn.back().bold);
  EXPECT_FALSE(p.drawn.front().bold);
}

}  // namespace
}  // namespace tr
