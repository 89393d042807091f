/*
 * Decides whether a pointer hits the image by turning the screen point into a point of the
 * element, that into a texel of the sprite, and testing the texel's alpha. A sliced image is
 * mapped separately along each axis, any other is stretched as a whole. If the pixels cannot be
 * read, the component logs the reason and removes itself.
 */
#include "ui/CustomShapeButton.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace tenring {
namespace {
// One axis of a nine-slice: the ends keep their texture size, the middle stretches.
float SlicedAxis(float p, float start, float end, float elementSize, float texStart, float texSize) {
  if (p < start) return texStart + p;
  // Measured from the far edge: p = 95 in an element of 100 lies 5 texels before the texture's
  // end.
  if (p > elementSize - end) return texStart + texSize - (elementSize - p);
  const float middle = elementSize - start - end;
  // When the two ends fill the element exactly, a point on their seam gets here, and the division
  // below would be 0 / 0.
  if (middle <= 0.f) return texStart + start;
  // With ends of 10, an element of 100 and a texture of 40 starting at 0, p = 50 gives 10 + 40 /
  // 80 * 20 = 20.
  return start + texStart + (p - start) / middle * (texSize - start - end);
}

float Alpha(const tr::Sprite& sprite, glm::vec2 texel) {
  const tr::Texture* texture = sprite.texture.get();
  if (!texture) throw std::runtime_error("the sprite '" + sprite.name + "' has no texture");
  const tr::Image& pixels = texture->image();
  if (pixels.Empty() ||
      pixels.rgba.size() < static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4u)
    throw std::runtime_error("the texture '" + texture->name() + "' keeps no pixels in memory");
  // Stay inside the sprite: its neighbours in an atlas are not part of this element.
  const glm::vec4& r = sprite.rect;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // forbids, when the sprite is narrower than one texel.
  const float x = std::clamp(std::floor(texel.x), r.x, std::max(r.x, r.x + r.z - 1.f));
  const float y = std::clamp(std::floor(texel.y), r.y, std::max(r.y, r.y + r.w - 1.f));
  return texture->GetPixel(static_cast<int>(x), static_cast<int>(y)).a;
}
}  // namespace

void CustomShapeButton::OnStart() {
  TakeImage();
}

void CustomShapeButton::TakeImage() {
  if (!_image)
    if (auto* own = GetComponent<tr::ui::Image>()) _image = own->SelfAs<tr::ui::Image>();
}

glm::vec2 CustomShapeButton::TexturePoint(const tr::Sprite& sprite, bool sliced, glm::vec2 p,
                                          glm::vec2 size) {
  const glm::vec4& t = sprite.rect;
  if (sliced) {
    const glm::vec4& b = sprite.border;  // left, bottom, right, top
    return {SlicedAxis(p.x, b.x, b.z, size.x, t.x, t.z), SlicedAxis(p.y, b.y, b.w, size.y, t.y, t.w)};
  }
  // An axis without size maps to the sprite's edge instead of dividing by zero.
  return {t.x + (size.x > 0.f ? t.z * p.x / size.x : 0.f), t.y + (size.y > 0.f ? t.w * p.y / size.y : 0.f)};
}

bool CustomShapeButton::IsRaycastLocationValid(glm::vec2 screenPoint) {
  TakeImage();
  tr::ui::Image* img = _image.Get();
  if (!img) return true;
  _sprite = img->overrideSprite ? img->overrideSprite : img->sprite.sprite;
  // Without a sprite the image is a plain rectangle: every point of it is visible.
  if (!_sprite) return true;
  auto* rt = img->rectTransform();
  glm::vec2 p;
  if (!rt->ScreenPointToLocalPoint(screenPoint, p)) return false;
  const tr::ui::Rect r = rt->rect();
  // The local point is measured from the pivot: with a width of 200 and a pivot of 0.5, -100
  // becomes 0.
  p.x += rt->pivot.x * r.width;
  p.y += rt->pivot.y * r.height;
  const glm::vec2 texel =
      TexturePoint(*_sprite, img->type == tr::ui::Image::Type::Sliced, p, {r.width, r.height});
  try {
    return Alpha(*_sprite, texel) > 0.f;
  } catch (const std::exception& e) {
    tr::LogError(std::string(NOT_READABLE) + "\n" + e.what());
    // The return after this must not touch a member.
    tr::DestroyNow(this);
    return false;
  }
}

}  // namespace tenring
