/*
 * Supplies glyphs, kerning and line metrics from a chain of fonts. GetGlyph looks in the cache; on
 * a miss it opens the chain if needed, rasterises with the first font that can draw the character,
 * and places the bitmap in the shared atlas. A blank or a drawn box stands in for what no font
 * has. Cached glyphs hold atlas positions and font indexes, so clearing the atlas or changing the
 * chain also drops them.
 */
#include "platform/ui/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <strings.h>
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace tr {

namespace {

constexpr int MAX_PIXEL_SIZE = 256;

// Packs the code point into bits 0 to 23, the size from bit 24, bold in bit 40 and italic in bit
// 41, so the parts cannot overlap. 'A' (0x41) at 32 pixels in bold gives 0x10020000041.
std::uint64_t GlyphKey(char32_t cp, int px, bool bold, bool italic) {
  return static_cast<std::uint64_t>(cp) | (static_cast<std::uint64_t>(px) << 24) |
         (static_cast<std::uint64_t>(bold) << 40) | (static_cast<std::uint64_t>(italic) << 41);
}

bool IsBlank(char32_t c) {
  return c == ' ' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
  static FontLibrary instance;
  return instance;
}

std::vector<std::string> FontLibrary::DefaultFamilies() {
  return {"WenQuanYi Micro Hei", "DejaVu Sans"};
}

FontLibrary::FontLibrary() : families(DefaultFamilies()) {
  if (FT_Init_FreeType(&library) != 0) {
    library = nullptr;
    LogError("FreeType could not be initialised; text is drawn as boxes");
  }
}

FontLibrary::~FontLibrary() {
  // Faces have to be closed before their library; left alone, the fonts member would be destroyed
  // only after this body.
  fonts.clear();
  if (library) FT_Done_FreeType(library);
  // Releases fontconfig's caches so leak checks at exit see only our own allocations.
  if (fontconfigUsed) FcFini();
}

void FontLibrary::Configure(std::vector<std::string> chain) {
  families = std::move(chain);
  fonts.clear();
  opened = false;
  glyphs.clear();
  // The keys contain positions in the old chain, which may now mean other fonts.
  kerning.clear();
  // Also moves the atlas generation, through which layouts notice that their glyphs are gone.
  glyphAtlas.Clear();
  rasterised = 0;
}

// Returns an empty string when nothing suits; index is written only along with a file.
std::string FontLibrary::FindFamily(const std::string& family, int& index) {
  if (!fontconfigUsed) {
    if (!FcInit()) return {};
    fontconfigUsed = true;
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return {};
  // fontconfig always offers its nearest font; only the family asked for counts as found.
  bool sameFamily = false;
  FcChar8* name = nullptr;
  // A font can carry several family names, so each is compared, ignoring case.
  for (int k = 0; FcPatternGetString(match, FC_FAMILY, k, &name) == FcResultMatch; ++k)
    if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) sameFamily = true;
  std::string file;
  FcChar8* path = nullptr;
  if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    // Copied, because the string belongs to match, which is destroyed below.
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  FcPatternDestroy(match);
  return file;
}

void FontLibrary::EnsureOpen() {
  if (opened) return;
  // Set before trying, so a chain without a usable font is tried and logged once, until the next
  // Configure.
  opened = true;
  for (const std::string& family : families) {
    int index = 0;
    const bool isPath = family.find('/') != std::string::npos;
    const std::string file = isPath ? family : FindFamily(family, index);
    if (file.empty()) {
      LogWarning("Font \"" + family + "\" not found; using the next font of the chain");
      continue;
    }
    auto font = std::make_unique<Font>();
    font->name = family;
    std::string error;
    if (!font->Open(library, file, index, error)) {
      LogWarning("Font \"" + family + "\" cannot be read (" + error + "); using the next font of the chain");
      continue;
    }
    fonts.push_back(std::move(font));
  }
  if (fonts.empty()) LogError("No font could be opened; text is drawn as empty boxes");
}

int FontLibrary::FontCount() {
  EnsureOpen();
  return static_cast<int>(fonts.size());
}

const Font& FontLibrary::FontAt(int i) {
  EnsureOpen();
  return *fonts.at(static_cast<std::size_t>(i));
}

// The reference points into the cache and dies when a later call clears a full atlas or Configure
// runs.
const Glyph& FontLibrary::GetGlyph(char32_t codePoint, int pixelSize, bool bold, bool italic) {
  // Clamping before the key is built lets sizes 256 and 300 share one entry.
  pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
  const std::uint64_t key = GlyphKey(codePoint, pixelSize, bold, italic);
  if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
  EnsureOpen();
  // Done before the insert: Rasterise may empty glyphs through Place, and the new entry has to
  // survive that.
  Glyph glyph = Rasterise(codePoint, pixelSize, bold, italic);
  return glyphs.emplace(key, glyph).first->second;
}

Glyph FontLibrary::Rasterise(char32_t codePoint, int pixelSize, bool bold, bool italic) {
  ++rasterised;
  Glyph glyph;
  GlyphBitmap bitmap;
  bool drawn = false;
  for (std::size_t f = 0; f < fonts.size() && !drawn; ++f) {
    const unsigned index = fonts[f]->GlyphIndex(codePoint);
    if (index == 0) continue;
    if (fonts[f]->Rasterise(index, pixelSize, bold, italic, bitmap)) {
      glyph.font = static_cast<int>(f);
      glyph.index = index;
      drawn = true;
    }
  }
  // At size 20 a missing space advances 6 pixels and U+3000 a full 20.
  if (!drawn && IsBlank(codePoint)) {
    bitmap.advance = static_cast<float>(pixelSize) * (codePoint == 0x3000 ? 1.f : 0.3f);  // keep spaces blank
  } else if (!drawn) {
    DrawBox(pixelSize, bitmap);
  }
  glyph.advance = bitmap.advance;
  glyph.bearing = {static_cast<float>(bitmap.left), static_cast<float>(bitmap.top)};
  // If the bitmap does not fit even a cleared atlas, size stays 0 as for a blank, and the advance
  // is kept.
  if (bitmap.width > 0 && bitmap.height > 0 && !Place(bitmap, glyph)) glyph.bearing = glm::vec2(0.f);
  return glyph;
}

bool FontLibrary::Place(const GlyphBitmap& bitmap, Glyph& glyph) {
  glm::ivec2 at{0};
  if (!glyphAtlas.Allocate(bitmap.width, bitmap.height, at)) {
    // Full at its largest size: start afresh. Cached glyphs point into the old pixels, so they go
    // too; layouts notice through the atlas generation.
    glyphs.clear();
    glyphAtlas.Clear();
    ++resets;
    if (!glyphAtlas.Allocate(bitmap.width, bitmap.height, at)) return false;
  }
  glyphAtlas.Write(at, bitmap.width, bitmap.height, bitmap.coverage.data());
  glyph.atlasPos = at;
  glyph.size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
  return true;
}

// At size 32 the box is 16 by 22 with a 2-pixel border, 2 pixels of space on either side and an
// advance of 20. The minimum of 3 keeps a hollow middle even at size 1.
void FontLibrary::DrawBox(int pixelSize, GlyphBitmap& out) {
  // An outlined rectangle about the size of a capital letter.
  const int w = std::max(3, static_cast<int>(std::lround(pixelSize * 0.5f)));
  const int h = std::max(3, static_cast<int>(std::lround(pixelSize * 0.7f)));
  const int t = std::max(1, pixelSize / 16);
  out.width = w;
  out.height = h;
  out.left = std::max(1, pixelSize / 16);
  out.top = h;
  out.advance = static_cast<float>(w + 2 * out.left);
  out.coverage.assign(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < t || y < t || x >= w - t || y >= h - t) out.coverage[static_cast<std::size_t>(y) * w + x] = 255;
}

float FontLibrary::Kerning(const Glyph& left, const Glyph& right, int pixelSize) {
  if (left.font < 0 || left.font != right.font) return 0.f;
  Font& font = *fonts[static_cast<std::size_t>(left.font)];
  if (!font.HasKerning()) return 0.f;
  pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
  // Glyph indexes take 16 bits each, then come size and font, because an index means a different
  // glyph in another font. Bold and italic are absent, as they do not enter the kerning lookup.
  const std::uint64_t key = static_cast<std::uint64_t>(left.index & 0xFFFF) |
                            (static_cast<std::uint64_t>(right.index & 0xFFFF) << 16) |
                            (static_cast<std::uint64_t>(pixelSize) << 32) |
                            (static_cast<std::uint64_t>(left.font) << 48);
  if (auto it = kerning.find(key); it != kerning.end()) return it->second;
  const float k = font.Kerning(left.index, right.index, pixelSize);
  kerning.emplace(key, k);
  return k;
}

FontMetrics FontLibrary::Metrics(int pixelSize) {
  EnsureOpen();
  pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
  // The first opened font sets the line metrics, even for characters that a later font draws.
  if (!fonts.empty()) return fonts.front()->Metrics(pixelSize);
  const auto px = static_cast<float>(pixelSize);
  // Without fonts, size 20 gives 16, -4 and 24.
  return {px * 0.8f, px * -0.2f, px * 1.2f};
}

}  // namespace tr
