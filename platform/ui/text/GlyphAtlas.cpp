/*
 * Packs glyph bitmaps into one growing alpha texture, on horizontal shelves stacked from the
 * bottom. Allocate reserves a place, growing the image if needed, and Write then copies the
 * coverage there. Edits only mark the image dirty; Flush reports them to the texture together.
 * Growing and clearing also raise the generation, since uvs computed earlier no longer match.
 */
#include "platform/ui/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace tr {

GlyphAtlas::GlyphAtlas()
    : tex(std::make_shared<Texture>(Image::Alpha(START_SIDE, START_SIDE), "glyph atlas")) {
  tex->filter = FilterMode::Bilinear;
  tex->wrap = WrapMode::Clamp;
  tex->mipmaps = false;  // text is drawn at its rasterised size
}

bool GlyphAtlas::Allocate(int w, int h, glm::ivec2& bottomLeft) {
  // The padding lies to the right of and above each bitmap, keeping neighbours apart under
  // bilinear filtering.
  const int pw = w + PADDING, ph = h + PADDING;
  for (;;) {
    if (pw > pixels().width) {
      if (!Grow()) return false;
      continue;
    }
    // The lowest shelf that is tall enough without wasting much height.
    for (Shelf& s : shelves) {
      // A cell 20 pixels high accepts shelves of 20 to 28 (20 + 6 + 2).
      if (s.height >= ph && s.height <= ph + ph / 3 + 2 && s.x + pw <= pixels().width) {
        bottomLeft = {s.x, s.y};
        s.x += pw;
        return true;
      }
    }
    if (nextShelfY + ph <= pixels().height) {
      shelves.push_back({nextShelfY, ph, pw});
      bottomLeft = {0, nextShelfY};
      nextShelfY += ph;
      return true;
    }
    if (!Grow()) return false;
  }
}

bool GlyphAtlas::Grow() {
  if (pixels().width >= MAX_SIDE && pixels().height >= MAX_SIDE) return false;
  // Alternate doubling the height and the width; pixels keep their place.
  const int w = pixels().height > pixels().width ? pixels().width * 2 : pixels().width;
  const int h = pixels().height > pixels().width ? pixels().height : pixels().height * 2;
  Image bigger = Image::Alpha(w, h);
  // Copied row by row, because the row length changes when the width doubles.
  for (int y = 0; y < pixels().height; ++y)
    std::memcpy(&bigger.rgba[static_cast<std::size_t>(y) * w],
                &pixels().rgba[static_cast<std::size_t>(y) * pixels().width],
                static_cast<std::size_t>(pixels().width));
  pixels() = std::move(bigger);
  dirty = true;
  ++gen;
  return true;
}

void GlyphAtlas::Write(glm::ivec2 bottomLeft, int w, int h, const std::uint8_t* coverage) {
  for (int row = 0; row < h; ++row) {
    // With h = 3 and a bottom of 10, row 0 goes to y 12 and row 2 to y 10.
    const int y = bottomLeft.y + h - 1 - row;  // the image's row 0 is at the bottom
    std::uint8_t* dst = &pixels().rgba[static_cast<std::size_t>(y) * pixels().width + bottomLeft.x];
    std::memcpy(dst, coverage + static_cast<std::size_t>(row) * w, static_cast<std::size_t>(w));
  }
  dirty = true;
}

void GlyphAtlas::Clear() {
  pixels() = Image::Alpha(START_SIDE, START_SIDE);
  shelves.clear();
  nextShelfY = 0;
  dirty = true;
  ++gen;
}

void GlyphAtlas::Flush() {
  if (!dirty) return;
  tex->MarkChanged();
  dirty = false;
}

}  // namespace tr
