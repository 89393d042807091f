/*
 * Cuts sprites out of textures and maps points within a sprite to its texture's UVs and pixels by
 * adding the rect's corner.
 */
#include "platform/render/Sprite.h"

#include <map>

namespace tr {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, glm::vec4 rect, glm::vec4 border) {
  auto s = std::make_shared<Sprite>();
  if (!texture) texture = Texture::Placeholder();
  // The default rect of -1 lands here and becomes the whole texture, as does any rect without
  // area.
  if (rect.z <= 0.f || rect.w <= 0.f)
    rect = glm::vec4(0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  s->texture = std::move(texture);
  s->rect = rect;
  s->border = border;
  s->name = s->texture->name();
  return s;
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path, glm::vec4 border) {
  static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
  // A hit needs the same border; another border builds a new sprite that replaces the entry, while
  // earlier holders keep theirs.
  if (auto it = cache.find(path); it != cache.end() && it->second->border == border) return it->second;
  auto s = Create(Texture::Load(path), glm::vec4(-1.f), border);
  cache[std::string(path)] = s;
  return s;
}

glm::vec2 Sprite::UV(glm::vec2 p) const {
  const float tw = static_cast<float>(std::max(1, texture->width()));
  const float th = static_cast<float>(std::max(1, texture->height()));
  return {(rect.x + p.x) / tw, (rect.y + p.y) / th};
}

Color Sprite::PixelAt(glm::vec2 p) const {
  // Upper edges are exclusive: in a sprite 10 wide, x = 9.9 is inside and 10 is transparent.
  if (p.x < 0 || p.y < 0 || p.x >= rect.z || p.y >= rect.w) return Color(0.f);
  return texture->GetPixel(static_cast<int>(rect.x + p.x), static_cast<int>(rect.y + p.y));
}

}  // namespace tr
