#include "platform/ui/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace tr {

namespace {

const Color CLEAR{1.f, 1.f, 1.f, 0.f};

}  // namespace

GlyphAtlas::GlyphAtlas()
    : staging(START_SIDE, START_SIDE, CLEAR), tex(std::make_shared<Texture>(staging, "glyph atlas")) {
  tex->filter = FilterMode::Bilinear;
  tex->wrap = WrapMode::Clamp;
}

bool GlyphAtlas::Allocate(int w, int h, glm::ivec2& bottomLeft) {
  const int pw = w + PADDING, ph = h + PADDING;
  for (;;) {
    if (pw > staging.width) {
      if (!Grow()) return false;
      continue;
    }
    // The lowest shelf that is tall enough without wasting much height.
    for (Shelf& s : shelves) {
      if (s.height >= ph && s.height <= ph + ph / 3 + 2 && s.x + pw <= staging.width) {
        bottomLeft = {s.x, s.y};
        s.x += pw;
        return true;
      }
    }
    if (nextShelfY + ph <= staging.height) {
      shelves.push_back({nextShelfY, ph, pw});
      bottomLeft = {0, nextShelfY};
      nextShelfY += ph;
      return true;
    }
    if (!Grow()) return false;
  }
}

bool GlyphAtlas::Grow() {
  if (staging.width >= MAX_SIDE && staging.height >= MAX_SIDE) return false;
  // Alternate doubling the height and the width; pixels keep their place.
  const int w = staging.height > staging.width ? staging.width * 2 : staging.width;
  const int h = staging.height > staging.width ? staging.height : staging.height * 2;
  Image bigger(w, h, CLEAR);
  for (int y = 0; y < staging.height; ++y)
    std::memcpy(&bigger.rgba[static_cast<std::size_t>(y) * w * 4],
                &staging.rgba[static_cast<std::size_t>(y) * staging.width * 4],
                static_cast<std::size_t>(staging.width) * 4);
  staging = std::move(bigger);
  dirty = true;
  ++gen;
  return true;
}

void GlyphAtlas::Write(glm::ivec2 bottomLeft, int w, int h, const std::uint8_t* coverage) {
  for (int row = 0; row < h; ++row) {
    const int y = bottomLeft.y + h - 1 - row;  // the image's row 0 is at the bottom
    std::uint8_t* dst = &staging.rgba[(static_cast<std::size_t>(y) * staging.width + bottomLeft.x) * 4];
    const std::uint8_t* src = coverage + static_cast<std::size_t>(row) * w;
    for (int x = 0; x < w; ++x) dst[x * 4 + 3] = src[x];
  }
  dirty = true;
}

void GlyphAtlas::Clear() {
  staging = Image(START_SIDE, START_SIDE, CLEAR);
  shelves.clear();
  nextShelfY = 0;
  dirty = true;
  ++gen;
}

void GlyphAtlas::Flush() {
  if (!dirty) return;
  tex->SetImage(staging);
  dirty = false;
}

}  // namespace tr
