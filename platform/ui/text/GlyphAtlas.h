#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace tr {

// The one texture every text draws from: glyph coverage alone (Image::Format::Alpha8), read as
// alpha over white. Glyphs are packed on
// shelves; when the texture is full it doubles (up to MAX_SIDE), and when it cannot grow any
// more it is cleared. Growing or clearing moves glyphs in UV space, so it bumps generation():
// meshes laid out before must be laid out again (TextMeshData::atlasGeneration tells).
class GlyphAtlas {
 public:
  static constexpr int START_SIDE = 512;
  static constexpr int MAX_SIDE = 2048;
  // Empty pixels between glyphs, so that bilinear filtering does not bleed. One is not enough:
  // glyphs are rasterised in canvas units, and a canvas scaled down to a smaller screen (1920x1080
  // units on 1280x720 pixels) samples up to 1.25 texels past a glyph's edge.
  static constexpr int PADDING = 2;

  GlyphAtlas();

  // Reserves w x h pixels; false when the atlas is full at its largest size (Clear, then retry).
  bool Allocate(int w, int h, glm::ivec2& bottomLeft);
  // Writes coverage rows (row 0 at the top, as FreeType gives them) into the rectangle at bottomLeft.
  void Write(glm::ivec2 bottomLeft, int w, int h, const std::uint8_t* coverage);
  void Clear();
  // Hands pending pixel changes to the texture (its version bumps). Cheap when nothing changed.
  void Flush();

  const std::shared_ptr<Texture>& texture() const { return tex; }
  int width() const { return tex->image().width; }
  int height() const { return tex->image().height; }
  std::uint64_t generation() const { return gen; }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;  // next free column
  };
  bool Grow();

  // The pixels are written in the texture's own image (one copy in memory); Flush hands them over.
  Image& pixels() { return tex->EditImage(); }
  std::shared_ptr<Texture> tex;
  std::vector<Shelf> shelves;
  int nextShelfY = 0;
  bool dirty = false;
  std::uint64_t gen = 1;
};

}  // namespace tr
