#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace tr {

// A rasterised glyph bitmap: coverage, row 0 at the top (as FreeType writes it).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;  // from the pen to the bitmap's left edge, pixels
  int top = 0;   // from the baseline up to the bitmap's top edge, pixels
  float advance = 0.f;
  std::vector<std::uint8_t> coverage;
};

// Vertical metrics at one pixel size.
struct FontMetrics {
  float ascender = 0.f;    // above the baseline, positive
  float descender = 0.f;   // below the baseline, negative
  float lineHeight = 0.f;  // baseline to baseline
};

// One FreeType face. Not copyable; the library that opened it must outlive it.
class Font {
 public:
  Font() = default;
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Opens face `index` of the file; false with a reason when it cannot be read.
  bool Open(FT_LibraryRec_* library, const std::string& path, int index, std::string& error);
  bool IsOpen() const { return face != nullptr; }

  // 0 when the font has no glyph for the code point.
  unsigned GlyphIndex(char32_t codePoint) const;
  bool Rasterise(unsigned glyphIndex, int pixelSize, bool bold, bool italic, GlyphBitmap& out);
  // Horizontal kerning between two glyphs of this font, pixels (0 when the font has no table).
  float Kerning(unsigned left, unsigned right, int pixelSize);
  bool HasKerning() const { return hasKerning; }
  FontMetrics Metrics(int pixelSize) const;

  std::string name;  // what it was asked for as (family or path), for log lines
  std::string path;

 private:
  void SetSize(int pixelSize);

  FT_FaceRec_* face = nullptr;
  int currentSize = 0;
  bool hasKerning = false;
};

}  // namespace tr
