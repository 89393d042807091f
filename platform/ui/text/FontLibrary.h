#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/text/Font.h"
#include "platform/ui/text/GlyphAtlas.h"

namespace tr {

// A glyph ready to draw, in pixels at the size it was rasterised for.
struct Glyph {
  glm::vec2 bearing{0.f};  // the bitmap's left and top edges from the pen on the baseline
  glm::vec2 size{0.f};     // bitmap size; 0 for blanks (spaces)
  glm::ivec2 atlasPos{0};  // the bitmap's bottom-left pixel in the atlas
  float advance = 0.f;
  int font = -1;       // index in the font chain; -1 for the drawn replacement box
  unsigned index = 0;  // glyph index in that font
};

// The fonts every text uses and the glyph cache on the shared atlas. Main thread only.
//
// The chain is tried per character, first font first, so a character the preferred font lacks
// comes from the next one. A font that cannot be found or read logs one line naming it and is
// left out. A character no font has (or any character when no font could be opened) is drawn as
// an empty box, so text never disappears silently and nothing crashes.
class FontLibrary {
 public:
  static FontLibrary& Instance();
  // WenQuanYi Micro Hei (Latin, Cyrillic, Chinese), then DejaVu Sans.
  static std::vector<std::string> DefaultFamilies();

  // Family names looked up through fontconfig, or paths of font files (an entry containing '/').
  // Drops every cached glyph and clears the atlas; the fonts are opened on first use.
  void Configure(std::vector<std::string> families);

  const Glyph& GetGlyph(char32_t codePoint, int pixelSize, bool bold, bool italic);
  float Kerning(const Glyph& left, const Glyph& right, int pixelSize);
  FontMetrics Metrics(int pixelSize);

  // The fonts that were opened, in chain order (opens them if needed).
  int FontCount();
  const Font& FontAt(int i);

  GlyphAtlas& atlas() { return glyphAtlas; }
  // Number of glyphs rasterised since the last Configure (tests watch the cache with it).
  int rasterisedCount() const { return rasterised; }
  // Bumped whenever a full atlas was cleared: glyphs fetched before it are stale.
  int resetCount() const { return resets; }

  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  ~FontLibrary();

 private:
  FontLibrary();
  void EnsureOpen();
  std::string FindFamily(const std::string& family, int& index);
  Glyph Rasterise(char32_t codePoint, int pixelSize, bool bold, bool italic);
  bool Place(const GlyphBitmap& bitmap, Glyph& glyph);
  static void DrawBox(int pixelSize, GlyphBitmap& out);

  FT_LibraryRec_* library = nullptr;
  std::vector<std::string> families;
  std::vector<std::unique_ptr<Font>> fonts;
  bool opened = false;
  bool fontconfigUsed = false;
  GlyphAtlas glyphAtlas;
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  std::unordered_map<std::uint64_t, float> kerning;
  int rasterised = 0;
  int resets = 0;
};

}  // namespace tr
