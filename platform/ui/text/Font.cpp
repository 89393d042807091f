/*
 * Wraps one FreeType face: opening it, mapping characters to glyphs, and producing bitmaps,
 * kerning and metrics. Open has to succeed first; on a closed font the queries return zero, false
 * or default metrics. The face holds one current size, which Rasterise and Kerning both set
 * through SetSize before they use it. Metrics scales the design units itself and leaves that size
 * alone.
 */
#include "platform/ui/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

namespace tr {

namespace {

constexpr float ITALIC_SHEAR = 0.2f;         // x += shear * y, about 11 degrees
constexpr float BOLD_STRENGTH = 1.f / 24.f;  // of the pixel size, as FreeType's own emboldening

}  // namespace

Font::~Font() {
  if (face) FT_Done_Face(face);
}

bool Font::Open(FT_LibraryRec_* library, const std::string& file, int index, std::string& error) {
  path = file;
  if (!library) {
    error = "FreeType is not available";
    return false;
  }
  FT_Face f = nullptr;
  if (const FT_Error e = FT_New_Face(library, file.c_str(), index, &f); e != 0) {
    error = "FreeType error " + std::to_string(e) + " reading " + file;
    return false;
  }
  if (!FT_IS_SCALABLE(f)) {
    FT_Done_Face(f);
    error = file + " is not a scalable font";
    return false;
  }
  FT_Select_Charmap(f, FT_ENCODING_UNICODE);
  // Set only after the checks, so a failed Open leaves the font closed.
  face = f;
  hasKerning = FT_HAS_KERNING(f);
  return true;
}

unsigned Font::GlyphIndex(char32_t codePoint) const {
  return face ? FT_Get_Char_Index(face, codePoint) : 0u;
}

void Font::SetSize(int pixelSize) {
  if (pixelSize == currentSize) return;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  currentSize = pixelSize;
}

bool Font::Rasterise(unsigned glyphIndex, int pixelSize, bool bold, bool italic, GlyphBitmap& out) {
  out = {};
  if (!face) return false;
  SetSize(pixelSize);
  // Embedded bitmaps are skipped, since the bold and italic steps below need an outline.
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  // FreeType gives the advance in 1/64 pixel.
  float advance = static_cast<float>(slot->advance.x) / 64.f;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (bold) {
      // At size 48 this is 2 pixels, or 128 units; the advance grows by the same 2 pixels so that
      // thicker glyphs do not crowd.
      const auto strength = static_cast<FT_Pos>(static_cast<float>(pixelSize) * BOLD_STRENGTH * 64.f);
      FT_Outline_EmboldenXY(&slot->outline, strength, strength);
      advance += static_cast<float>(strength) / 64.f;
    }
    if (italic) {
      // A 16.16 matrix, where 0x10000 is 1: a point 10 pixels above the baseline moves 2 to the
      // right.
      FT_Matrix shear{0x10000, static_cast<FT_Fixed>(ITALIC_SHEAR * 65536.f), 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = slot->bitmap;
  out.advance = advance;
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  // A space has an advance but no pixels, which still counts as success.
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return true;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // pitch can exceed the width, so rows are copied one by one into tightly packed coverage.
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    std::memcpy(out.coverage.data() + static_cast<std::size_t>(y) * out.width, row, out.width);
  }
  return true;
}

float Font::Kerning(unsigned left, unsigned right, int pixelSize) {
  if (!face || !hasKerning) return 0.f;
  SetSize(pixelSize);
  FT_Vector k{0, 0};
  if (FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &k) != 0) return 0.f;
  return static_cast<float>(k.x) / 64.f;
}

FontMetrics Font::Metrics(int pixelSize) const {
  FontMetrics m;
  if (!face || face->units_per_EM == 0) return m;
  const float scale = static_cast<float>(pixelSize) / static_cast<float>(face->units_per_EM);
  m.ascender = static_cast<float>(face->ascender) * scale;
  m.descender = static_cast<float>(face->descender) * scale;
  // With 1000 units per em, ascender 900, descender -300 and height 1000, size 20 gives 18, -6 and
  // a line height of 24 rather than 20.
  m.lineHeight = std::max(static_cast<float>(face->height) * scale, m.ascender - m.descender);
  return m;
}

}  // namespace tr
