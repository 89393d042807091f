/*
 * Checks the meshes that TextLayout produces: quad geometry, markup placement, alignment,
 * wrapping, tabs, colours and styles. Tests usually lay out a string, pick quads by code point
 * index and compare pen origins with font metrics or with a simpler reference layout. Tag
 * characters and line breaks keep their own quads, so indices count everything typed and not just
 * what is drawn. Positions have y pointing up with zero at the bottom of the box.
 */
#include <cmath>
#include <random>
#include <string>

#include "platform/core/Utf8.h"
#include "tests/platform/ui/text/TextFixture.h"

namespace tr {
namespace {

using TextLayoutTest = TextFixture;

TEST_F(TextLayoutTest, FourVerticesPerCodePointWhateverTheText) {
  const char* cases[] = {
      "",
      "Hello, range!",
      "<b>bold</b> <i>italic</i> <color=#ff4444>red</color> <size=40>big</size>",
      "<color=#00FFC0AA><b><i>nested</i></b></color>",
      "<b>unclosed <i>tags</b> </i> <unknown> <color=#zz>x</color> <size=",
      "Стрельбище: десять очков",
      "打靶场：十环",
      "mixed Тир 靶场 <b>粗体</b>\n\tline two",
      "\n\n\n",
      "bad \xFF\xC0\xAF utf-8 \xE4\xB8",
      "\t● ₋ \xE2\x80\x8B zero width",
  };
  for (const char* text : cases) {
    const TextMeshData mesh = Lay(text, Settings());
    // The expected count comes from the decoder, so malformed bytes and unfinished tags are
    // counted the same way as ordinary characters.
    const int codePoints = Utf8::CountCodePoints(text);
    EXPECT_EQ(mesh.characterCount, codePoints) << text;
    EXPECT_EQ(mesh.vertices.size(), static_cast<std::size_t>(codePoints) * 4) << text;
    // Holds for the empty string too: a mesh without vertices still has an atlas.
    ASSERT_NE(mesh.atlas, nullptr);
  }
}

TEST_F(TextLayoutTest, GlyphQuadsAreOrderedCornersSampledFromCoverage) {
  const TextSettings s = Settings(32.f);
  const TextMeshData mesh = Lay("Hж中", s);
  for (int k = 0; k < 3; ++k) {
    const TextVertex* q = Quad(mesh, k);
    EXPECT_LT(q[0].position.x, q[1].position.x) << k;  // bottom-left → bottom-right
    EXPECT_EQ(q[0].position.y, q[1].position.y) << k;
    EXPECT_LT(q[1].position.y, q[2].position.y) << k;  // → top-right
    EXPECT_EQ(q[3].position.x, q[0].position.x) << k;  // → top-left
    EXPECT_EQ(q[3].position.y, q[2].position.y) << k;
    // Quad and UV rectangle have the same size in pixels, and the glyph has ink in the atlas.
    const glm::vec2 texSize{mesh.atlas->width(), mesh.atlas->height()};
    // UVs are fractions of the atlas, so multiplying by its size gives texels. Equal sizes mean
    // one texel per unit, with no stretching of the glyph.
    EXPECT_NEAR((q[2].uv.x - q[0].uv.x) * texSize.x, q[2].position.x - q[0].position.x, 1e-3) << k;
    EXPECT_NEAR((q[2].uv.y - q[0].uv.y) * texSize.y, q[2].position.y - q[0].position.y, 1e-3) << k;
    float ink = 0.f;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const glm::vec2 uv = glm::mix(q[0].uv, q[2].uv, glm::vec2((x + 0.5f) / 8.f, (y + 0.5f) / 8.f));
        const Color c = mesh.atlas->GetPixelBilinear(uv.x, uv.y);
        // The atlas keeps RGB white and stores coverage in alpha alone, so a vertex colour can
        // tint the glyph without being darkened.
        EXPECT_EQ(glm::vec3(c), glm::vec3(1.f));
        ink += c.a;
      }
    EXPECT_GT(ink, 2.f) << k;
  }
  // Texels outside every glyph are clear.
  EXPECT_EQ(mesh.atlas->GetPixel(mesh.atlas->width() - 1, mesh.atlas->height() - 1).a, 0.f);
}

TEST_F(TextLayoutTest, MarkupQuadsSitWhereTheNextCharacterStarts) {
  TextSettings s = Settings(24.f);
  const TextMeshData plain = Lay("xy", s);
  const TextMeshData rich = Lay("x<b></b>y<color=#ff0000></color>", s);
  // One for x, 7 for the empty bold pair, one for y, then 15 + 8 = 23 for the colour pair.
  ASSERT_EQ(rich.characterCount, 1 + 7 + 1 + 23);
  // An empty span changes nothing of what is drawn.
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(Quad(rich, 0)[c].position, Quad(plain, 0)[c].position);
    // In the marked-up text y has index 8, after x at 0 and seven tag characters at 1 to 7.
    EXPECT_EQ(Quad(rich, 8)[c].position, Quad(plain, 1)[c].position);
  }
  const glm::vec2 yOrigin = Origin(rich, 8, U'y', s);
  // The tag characters collapse to a point at the pen origin of the y that follows them, not at
  // the end of x.
  for (int k = 1; k < 8; ++k) {
    EXPECT_TRUE(Degenerate(rich, k)) << k;
    EXPECT_NEAR(Quad(rich, k)[0].position.x, yOrigin.x, 1e-3) << k;
    EXPECT_NEAR(Quad(rich, k)[0].position.y, yOrigin.y, 1e-3) << k;
  }
  // Trailing markup sits at the pen after the last glyph.
  const Glyph& y = FontLibrary::Instance().GetGlyph(U'y', 24, false, false);
  // No character follows these, so they take the position after y's advance.
  for (int k = 9; k < rich.characterCount; ++k) {
    EXPECT_TRUE(Degenerate(rich, k)) << k;
    EXPECT_NEAR(Quad(rich, k)[0].position.x, yOrigin.x + y.advance, 1e-3) << k;
  }
}

TEST_F(TextLayoutTest, UpperLeftPlacesTheFirstBaselineOneAscenderBelowTheTop) {
  const TextSettings s = Settings(30.f, {300.f, 120.f});
  const TextMeshData mesh = Lay("Ab", s);
  const FontMetrics m = FontLibrary::Instance().Metrics(30);
  const glm::vec2 a = Origin(mesh, 0, U'A', s);
  EXPECT_NEAR(a.x, 0.f, 1e-3);
  // The top edge is at y = 120, so with an ascender of 28 the baseline would be at 92.
  EXPECT_NEAR(a.y, 120.f - m.ascender, 1e-3);
  EXPECT_EQ(mesh.lineCount, 1);
  // One line needs only ascender to descender; lineHeight comes in from the second line on.
  EXPECT_NEAR(mesh.preferredSize.y, m.ascender - m.descender, 1e-3);
  EXPECT_NEAR(mesh.preferredSize.x, TextLayout::PreferredWidth("Ab", s), 1e-3);
}

TEST_F(TextLayoutTest, AlignmentShiftsTheWholeTextInsideTheBox) {
  const char* text = "Aim\nsteady<b>!</b>";
  TextSettings s = Settings(20.f, {400.f, 300.f});
  s.alignment = TextAnchor::UpperLeft;
  // Upper left has no offset in either direction, so each other anchor can be checked as a shift
  // from this mesh.
  const TextMeshData reference = Lay(text, s);
  const float w = reference.preferredSize.x, h = reference.preferredSize.y;
  ASSERT_EQ(reference.lineCount, 2);
  struct Case {
    TextAnchor anchor;
    float hx, vy;  // 0, 0.5 or 1 of the free space
  };
  const Case cases[] = {
      {TextAnchor::UpperCenter, 0.5f, 0.f}, {TextAnchor::UpperRight, 1.f, 0.f},
      {TextAnchor::MiddleLeft, 0.f, 0.5f},  {TextAnchor::MiddleCenter, 0.5f, 0.5f},
      {TextAnchor::MiddleRight, 1.f, 0.5f}, {TextAnchor::LowerLeft, 0.f, 1.f},
      {TextAnchor::LowerCenter, 0.5f, 1.f}, {TextAnchor::LowerRight, 1.f, 1.f},
  };
  // Line widths, for the per-line horizontal offset.
  const float line0 = TextLayout::PreferredWidth("Aim", s);
  const float line1 = TextLayout::PreferredWidth("steady<b>!</b>", s);
  for (const Case& c : cases) {
    s.alignment = c.anchor;
    const TextMeshData mesh = Lay(text, s);
    ASSERT_EQ(mesh.vertices.size(), reference.vertices.size());
    // Negative because moving down lowers y. For a text 50 high, the middle anchors give -(300 -
    // 50) * 0.5 = -125.
    const float dy = -(300.f - h) * c.vy;
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
      // The line break belongs to the line it ends, so four code points with four vertices each, 0
      // to 15, move with the first line.
      const bool firstLine = v < 4 * 4;  // "Aim\n"
      const float dx = (400.f - (firstLine ? line0 : line1)) * c.hx;
      EXPECT_NEAR(mesh.vertices[v].position.x, reference.vertices[v].position.x + dx, 1e-3)
          << static_cast<int>(c.anchor) << " vertex " << v;
      EXPECT_NEAR(mesh.vertices[v].position.y, reference.vertices[v].position.y + dy, 1e-3)
          << static_cast<int>(c.anchor) << " vertex " << v;
    }
  }
  // The lower-right text ends at the box's bottom-right corner.
  s.alignment = TextAnchor::LowerRight;
  const TextMeshData lr = Lay(text, s);
  const FontMetrics m = FontLibrary::Instance().Metrics(20);
  // Index 4 is the s of steady. The last baseline sits above the bottom edge by the depth of the
  // descender.
  EXPECT_NEAR(Origin(lr, 4, U's', s).y, -m.descender, 1e-3);
  // The preferred width is that of the widest line.
  EXPECT_NEAR(w, std::max(line0, line1), 1e-3);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndKeepsLineSpacing) {
  TextSettings s = Settings(20.f);
  const float one = TextLayout::PreferredWidth("aaa", s);
  const float two = TextLayout::PreferredWidth("aaa bbb", s);
  s.rectSize = {(one + two) / 2.f, 500.f};  // room for one word, not two
  const FontMetrics m = FontLibrary::Instance().Metrics(20);
  for (float spacing : {1.f, 1.5f}) {
    s.lineSpacing = spacing;
    const TextMeshData mesh = Lay("aaa bbb ccc", s);
    EXPECT_EQ(mesh.lineCount, 3) << spacing;
    // The words start at indices 0, 4 and 8, since each break space keeps an index.
    const glm::vec2 a = Origin(mesh, 0, U'a', s), b = Origin(mesh, 4, U'b', s), c = Origin(mesh, 8, U'c', s);
    EXPECT_NEAR(b.x, 0.f, 1e-3);
    EXPECT_NEAR(c.x, 0.f, 1e-3);
    EXPECT_NEAR(a.y - b.y, m.lineHeight * spacing, 1e-3) << spacing;
    EXPECT_NEAR(b.y - c.y, m.lineHeight * spacing, 1e-3) << spacing;
    // Three lines have two steps between baselines, and only those steps scale with the spacing;
    // the ascender above and the descender below do not.
    EXPECT_NEAR(mesh.preferredSize.y, m.ascender + 2.f * m.lineHeight * spacing - m.descender, 1e-3);
    EXPECT_LE(mesh.preferredSize.x, s.rectSize.x);
    // The space at the break stays at the end of the first line.
    EXPECT_GT(Quad(mesh, 3)[0].position.x, Quad(mesh, 2)[0].position.x);
    // A space has a collapsed quad on the baseline, so its y can be compared with the origin of a
    // directly.
    EXPECT_EQ(Quad(mesh, 3)[0].position.y, a.y);
  }
  s.wrap = false;
  EXPECT_EQ(Lay("aaa bbb ccc", s).lineCount, 1);
}

TEST_F(TextLayoutTest, MarkupBeforeAWrappedWordMovesToItsLine) {
  // A link's first vertex must be on the line where the link text is drawn.
  TextSettings s = Settings(20.f);
  // Leaves 2 units to spare, enough for the first two words but not for the third.
  s.rectSize.x = TextLayout::PreferredWidth("see the", s) + 2.f;
  const TextMeshData mesh = Lay("see the <color=#0000ffff>policy</color>", s);
  ASSERT_EQ(mesh.lineCount, 2);
  // The text before the tag is 8 characters long and the opening tag 17, which puts the p of
  // policy at 25.
  const int open = 8, p = 8 + 17;
  const glm::vec2 pOrigin = Origin(mesh, p, U'p', s);
  EXPECT_NEAR(pOrigin.x, 0.f, 1e-3);
  EXPECT_LT(pOrigin.y, Origin(mesh, 0, U's', s).y);
  // The tag is collapsed to a point, so any of its corners equals the pen origin. Without this
  // rule the tag would stay behind at the end of the first line.
  EXPECT_EQ(Quad(mesh, open)[0].position, pOrigin);
  EXPECT_EQ(Quad(mesh, p)[0].color, Color(0.f, 0.f, 1.f, 1.f));
}

TEST_F(TextLayoutTest, BreaksLongWordsAndChineseAnywhere) {
  TextSettings s = Settings(20.f);
  const float glyph = TextLayout::PreferredWidth("中", s);
  // Room for two full glyphs, so six characters make three lines and index 2 opens the second one.
  s.rectSize.x = glyph * 2.5f;
  const TextMeshData cjk = Lay("中文中文中文", s);
  EXPECT_EQ(cjk.lineCount, 3);
  EXPECT_NEAR(Origin(cjk, 2, U'中', s).x, 0.f, 1e-3);
  // Latin without spaces breaks inside the word only when it has to.
  s.rectSize.x = TextLayout::PreferredWidth("mmm", s) + 0.5f;
  // Three letters fit in each line, so nine make three lines. The half unit added above keeps
  // rounding from pushing the third letter out.
  EXPECT_EQ(Lay("mmmmmmmmm", s).lineCount, 3);
  // A box narrower than one glyph still shows one glyph per line, no endless loop.
  s.rectSize.x = 1.f;
  EXPECT_EQ(Lay("abc", s).lineCount, 3);
  s.rectSize.x = -5.f;
  // A negative width acts like a very narrow one: each line still takes one character, so layout
  // always moves forward.
  EXPECT_EQ(Lay("ab", s).lineCount, 2);
}

TEST_F(TextLayoutTest, ExplicitLineBreaks) {
  const TextSettings s = Settings(20.f);
  struct Case {
    const char* text;
    int lines;
  };
  // The count is the number of line breaks plus one, even when the last line is empty. Only the
  // empty string gives 0; text made of tags alone still has one line.
  const Case cases[] = {{"", 0}, {"a", 1}, {"a\nb", 2}, {"a\n", 2}, {"\n", 2}, {"\n\n", 3}, {"<b></b>", 1}};
  for (const Case& c : cases) EXPECT_EQ(Lay(c.text, s).lineCount, c.lines) << c.text;
  const TextMeshData mesh = Lay("a\nb", s);
  EXPECT_NEAR(Origin(mesh, 2, U'b', s).x, 0.f, 1e-3);
  EXPECT_LT(Origin(mesh, 2, U'b', s).y, Origin(mesh, 0, U'a', s).y);
}

TEST_F(TextLayoutTest, TabsAdvanceToTheNextStop) {
  const TextSettings s = Settings(20.f);
  const float space = FontLibrary::Instance().GetGlyph(U' ', 20, false, false).advance;
  const TextMeshData a = Lay("\tx", s);
  const TextMeshData b = Lay("i\tx", s);
  // Stops are four spaces apart. With a space 5 wide, x starts at 20 in both texts, because the
  // narrow i ends before the first stop.
  EXPECT_NEAR(Origin(a, 1, U'x', s).x, 4.f * space, 1e-3);
  EXPECT_NEAR(Origin(b, 2, U'x', s).x, 4.f * space, 1e-3);
}

TEST_F(TextLayoutTest, ColoursMultiplyMarkupByTheTextColour) {
  TextSettings s = Settings(20.f);
  s.color = Color(0.5f, 1.f, 1.f, 0.8f);
  const TextMeshData mesh = Lay("a<color=#FF000080>b</color><color=#00ff00>c</color>", s);
  EXPECT_EQ(Quad(mesh, 0)[0].color, s.color);
  // Index 18 is b: one for a plus 17 for the opening tag. The closing tag and the next opening tag
  // then take 8 + 15 characters, which puts c at 42.
  const Color b = Quad(mesh, 18)[2].color;
  EXPECT_NEAR(b.r, 0.5f, 1e-6);
  EXPECT_NEAR(b.g, 0.f, 1e-6);
  // Alpha is multiplied like the other channels: hex 80 is 128, so 0.8 * 128 / 255 is about 0.402.
  EXPECT_NEAR(b.a, 0.8f * 128.f / 255.f, 1e-6);
  // A colour given without alpha counts as opaque, so the text's own 0.8 remains. Red is 0.5 * 0 =
  // 0.
  EXPECT_EQ(Quad(mesh, 42)[1].color, Color(0.f, 1.f, 0.f, 0.8f));
}

TEST_F(TextLayoutTest, SizeBoldAndItalicChangeTheGlyphs) {
  const TextSettings s = Settings(20.f);
  const TextMeshData sized = Lay("H<size=40>H</size>", s);
  const float small = Quad(sized, 0)[2].position.y - Quad(sized, 0)[0].position.y;
  // The opening size tag has 9 characters, so the large H is at index 10.
  const float big = Quad(sized, 10)[2].position.y - Quad(sized, 10)[0].position.y;
  // Glyph heights need not scale exactly, so any ratio within 0.2 of 2 passes.
  EXPECT_NEAR(big / small, 2.f, 0.2f);
  // The line is as tall as its largest character.
  EXPECT_NEAR(sized.preferredSize.y,
              FontLibrary::Instance().Metrics(40).ascender - FontLibrary::Instance().Metrics(40).descender,
              1e-3);

  EXPECT_GT(TextLayout::PreferredWidth("<b>range</b>", s), TextLayout::PreferredWidth("range", s));
  const TextMeshData plain = Lay("l", s), italic = Lay("<i>l</i>", s);
  const float plainWidth = Quad(plain, 0)[1].position.x - Quad(plain, 0)[0].position.x;
  // Index 3 skips the three characters of the opening italic tag.
  const float italicWidth = Quad(italic, 3)[1].position.x - Quad(italic, 3)[0].position.x;
  EXPECT_GT(italicWidth, plainWidth + 2.f);  // the slant widens the upright stroke
  TextSettings boldSettings = s;
  boldSettings.bold = true;
  // Bold set for the whole text and bold from a tag must give the same advances.
  EXPECT_NEAR(TextLayout::PreferredWidth("range", boldSettings),
              TextLayout::PreferredWidth("<b>range</b>", s), 1e-3);
}

TEST_F(TextLayoutTest, InvalidUtf8DrawsReplacementCharacters) {
  const TextSettings s = Settings(20.f);
  // The literal is split because a hex escape takes every hex digit after it, and b is one;
  // joined, it would no longer mean the byte FF followed by b.
  const TextMeshData mesh =
      Lay("a\xFF"
          "b",
          s);
  ASSERT_EQ(mesh.characterCount, 3);
  EXPECT_FALSE(Degenerate(mesh, 1));  // U+FFFD is drawn
  // Random bytes, with markup characters mixed in: never a crash, always four vertices each.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255);
  const char alphabet[] = "<>/=#bicolorsize \n\t";
  for (int round = 0; round < 200; ++round) {
    std::string text;
    // Lengths run from 0 to 39, and each occurs five times in the 200 rounds.
    const int length = round % 40;
    for (int i = 0; i < length; ++i)
      text += byte(rng) < 128 ? alphabet[byte(rng) % (sizeof(alphabet) - 1)] : static_cast<char>(byte(rng));
    TextSettings r = s;
    // Widths from 0 to 79 cover boxes too narrow for a glyph as well as ones that hold several.
    r.rectSize.x = static_cast<float>(byte(rng) % 80);
    const TextMeshData m = Lay(text, r);
    ASSERT_EQ(m.vertices.size(), static_cast<std::size_t>(Utf8::CountCodePoints(text)) * 4) << round;
    for (const TextVertex& v : m.vertices)
      ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
  }
}

}  // namespace
}  // namespace tr
