/*
 * Checks how the font library resolves a family chain, caches glyphs and manages its atlas. Tests
 * configure the shared FontLibrary instance, lay text out through the fixture, then inspect glyph
 * font indices, quads, log messages and counters. Because the library is a singleton, each test
 * relies on the fixture to restore the default chain, and counters are compared with values taken
 * earlier in the same test where the starting point matters.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/platform/ui/text/TextFixture.h"

namespace tr {
namespace {

using FontLibraryTest = TextFixture;

TEST_F(FontLibraryTest, DefaultChainDrawsLatinCyrillicAndChineseFromTheFirstFont) {
  FontLibrary& lib = FontLibrary::Instance();
  // Stops the test here, since the lookups below need both fonts to be present.
  ASSERT_EQ(lib.FontCount(), 2) << "fonts-wqy-microhei and fonts-dejavu-core must be installed";
  EXPECT_EQ(lib.FontAt(0).name, "WenQuanYi Micro Hei");
  for (char32_t c : {U'A', U'Ж', U'中', U'靶'}) {
    const Glyph& g = lib.GetGlyph(c, 24, false, false);
    EXPECT_EQ(g.font, 0) << static_cast<unsigned>(c);
    EXPECT_GT(g.size.x, 0.f) << static_cast<unsigned>(c);
  }
  // A character the first font lacks comes from the next one (the policy's subscript minus).
  EXPECT_EQ(lib.GetGlyph(U'₋', 24, false, false).font, 1);
}

TEST_F(FontLibraryTest, ChineseFoundThroughTheFallbackChain) {
  FontLibrary& lib = FontLibrary::Instance();
  // The reverse of the default order: Latin and Cyrillic now come from index 0, while the Chinese
  // character is missing there and must be found at index 1.
  lib.Configure({"DejaVu Sans", "WenQuanYi Micro Hei"});
  const TextMeshData mesh = Lay("Aб中文", Settings(24.f));
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(Degenerate(mesh, k)) << k;
  EXPECT_EQ(lib.GetGlyph(U'A', 24, false, false).font, 0);
  EXPECT_EQ(lib.GetGlyph(U'б', 24, false, false).font, 0);
  EXPECT_EQ(lib.GetGlyph(U'中', 24, false, false).font, 1);
}

TEST_F(FontLibraryTest, MissingFontLogsOnceAndFallsBack) {
  FontLibrary& lib = FontLibrary::Instance();
  // Capture starts before Configure so that a message logged while fonts are loading is counted
  // too.
  LogCapture log;
  lib.Configure({"Tenring Missing Sans", "DejaVu Sans"});
  for (int i = 0; i < 3; ++i) {
    const TextMeshData mesh = Lay("Ready", Settings(20.f));
    EXPECT_FALSE(Degenerate(mesh, 0));
  }
  EXPECT_EQ(log.Count("Tenring Missing Sans"), 1);
  // A family that cannot be found takes no slot, so DejaVu Sans moves up to index 0.
  ASSERT_EQ(lib.FontCount(), 1);
  EXPECT_EQ(lib.FontAt(0).name, "DejaVu Sans");
}

TEST_F(FontLibraryTest, UnreadableFontFileLogsItsPathAndFallsBack) {
  const std::string path = (std::filesystem::temp_directory_path() / "tenring-broken-font.ttf").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << "this is not a font";
  }
  FontLibrary& lib = FontLibrary::Instance();
  LogCapture log;
  lib.Configure({path, "DejaVu Sans"});
  const TextMeshData mesh = Lay("ok", Settings(20.f));
  EXPECT_FALSE(Degenerate(mesh, 0));
  EXPECT_EQ(log.Count(path), 1);
  EXPECT_EQ(lib.FontCount(), 1);
  std::remove(path.c_str());
}

TEST_F(FontLibraryTest, WithoutAnyFontGlyphsAreBoxes) {
  FontLibrary& lib = FontLibrary::Instance();
  LogCapture log;
  lib.Configure({"Tenring Missing Sans"});
  const TextMeshData mesh = Lay("A 中\nб<b>x</b>", Settings(20.f));
  EXPECT_EQ(mesh.lineCount, 2);
  // Counting code points, A is 0, the Chinese character 2, the Cyrillic letter 4 and x 8; the
  // opening bold tag fills 5 to 7.
  for (int k : {0, 2, 4, 8}) EXPECT_FALSE(Degenerate(mesh, k)) << k;
  EXPECT_TRUE(Degenerate(mesh, 1));  // a space is still blank
  EXPECT_TRUE(log.Contains("No font"));
  // A box is outlined: ink at its edge, none in its middle.
  const TextVertex* q = Quad(mesh, 0);
  // Corners 0 and 2 are diagonal, so their average is the centre of the glyph's rectangle.
  const glm::vec2 mid = (q[0].uv + q[2].uv) * 0.5f;
  EXPECT_EQ(mesh.atlas->GetPixelBilinear(mid.x, mid.y).a, 0.f);
  const glm::vec2 texel{1.f / mesh.atlas->width(), 1.f / mesh.atlas->height()};
  // Half a texel in from the left edge is the centre of the first column, which avoids blending
  // with the neighbour outside the box.
  EXPECT_GT(mesh.atlas->GetPixelBilinear(q[0].uv.x + 0.5f * texel.x, mid.y).a, 0.5f);
}

TEST_F(FontLibraryTest, GlyphsAreCachedAndTheAtlasVersionOnlyMovesOnChange) {
  FontLibrary& lib = FontLibrary::Instance();
  TextMeshData mesh = Lay("Cached text", Settings(20.f));
  // Both texts use the same characters at the same size and style, so the second layout must find
  // them all in the cache.
  const int rasterised = lib.rasterisedCount();
  const auto version = mesh.atlas->version();
  mesh = Lay("text Cached", Settings(20.f));
  EXPECT_EQ(lib.rasterisedCount(), rasterised);
  EXPECT_EQ(mesh.atlas->version(), version);
  // Another size or style is another glyph.
  mesh = Lay("C<b>C</b><i>C</i>", Settings(21.f));
  // Three new glyphs: regular, bold and italic C at size 21. The tag characters add none.
  EXPECT_EQ(lib.rasterisedCount(), rasterised + 3);
  EXPECT_GT(mesh.atlas->version(), version);
}

TEST_F(FontLibraryTest, AFullAtlasGrowsThenStartsAfreshAndMeshesStayCorrect) {
  FontLibrary& lib = FontLibrary::Instance();
  TextSettings s = Settings(64.f, {4000.f, 4000.f});
  const auto gen = TextLayout::AtlasGeneration();
  const std::shared_ptr<Texture> atlas = Lay("a", s).atlas;
  // Many large Chinese glyphs: more than the largest atlas holds at once.
  std::string chunk;
  const auto append = [](std::string& out, char32_t c) {
    // Writes the three-byte UTF-8 form, which fits only U+0800 to U+FFFF. For 0x4E00 the bytes are
    // E4, B8 and 80.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  };
  for (char32_t c = 0x4E00; c < 0x4E00 + 1200; ++c) append(chunk, c);
  TextMeshData big = Lay(chunk, s);
  EXPECT_GT(TextLayout::AtlasGeneration(), gen);
  // The mesh must carry the generation current after the reset, otherwise its UVs would refer to
  // an earlier atlas content.
  EXPECT_EQ(big.atlasGeneration, TextLayout::AtlasGeneration());
  EXPECT_EQ(big.atlas, atlas) << "the atlas texture object is shared for the whole run";
  EXPECT_GT(lib.resetCount(), 0);
  // After the reset the last glyphs of the big text are still where its UVs say.
  std::string tail;
  // Repeats the last ten characters, so glyph k here matches glyph 1190 + k of the big text.
  for (char32_t c = 0x4E00 + 1190; c < 0x4E00 + 1200; ++c) append(tail, c);
  const TextMeshData small = Lay(tail, s);
  for (int k = 0; k < 10; ++k)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Quad(small, k)[c].uv, Quad(big, 1190 + k)[c].uv) << k;
  // Every glyph of a text that fits has ink where it points.
  for (int k = 0; k < 10; ++k) {
    const TextVertex* q = Quad(small, k);
    // Sums alpha over a 6 by 6 grid of cell centres; a blank or overwritten area would stay near
    // zero.
    float ink = 0.f;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        const glm::vec2 uv = glm::mix(q[0].uv, q[2].uv, glm::vec2((x + 0.5f) / 6.f, (y + 0.5f) / 6.f));
        ink += small.atlas->GetPixelBilinear(uv.x, uv.y).a;
      }
    EXPECT_GT(ink, 1.f) << k;
  }
}

}  // namespace
}  // namespace tr
