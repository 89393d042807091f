#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace tr {

// A rectangle of a texture, with nine-slice borders. Rect and border are in texture pixels,
// origin bottom left; border is (left, bottom, right, top).
class Sprite {
 public:
  std::shared_ptr<Texture> texture;
  glm::vec4 rect{0.f};    // x, y, width, height
  glm::vec4 border{0.f};  // left, bottom, right, top
  glm::vec2 pivot{0.5f};
  std::string name;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, glm::vec4 rect = glm::vec4(-1.f),
                                        glm::vec4 border = glm::vec4(0.f));
  // The whole texture at path as a sprite (cached per path).
  static std::shared_ptr<Sprite> Load(std::string_view path, glm::vec4 border = glm::vec4(0.f));

  float width() const { return rect.z; }
  float height() const { return rect.w; }
  bool HasBorder() const { return border != glm::vec4(0.f); }
  // UV of a point given in sprite pixels (0..width, 0..height).
  glm::vec2 UV(glm::vec2 spritePixel) const;
  // The pixel colour at sprite pixel coordinates; transparent outside.
  Color PixelAt(glm::vec2 spritePixel) const;
};

}  // namespace tr
