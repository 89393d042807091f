/*
 * Builds the mesh of a sprite image. Graphic::Mesh calls PopulateMesh, which makes one quad, a
 * grid of up to nine quads with fixed borders, or a partly filled shape, depending on type. Each
 * way emits vertices in fours, as Graphic::Emit steps through them. Without a sprite the texture
 * is null and the UVs span 0 to 1.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace tr::ui {
namespace {
// p0 is the bottom left corner and p1 the top right; the order round the quad is the one
// IMeshModifier promises.
void Quad(std::vector<UIVertex>& out, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, Color c) {
  out.push_back({p0, uv0, c});
  out.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}, c});
  out.push_back({p1, uv1, c});
  out.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}, c});
}

// The point where a ray from the centre of the [-1, 1] square leaves it.
glm::vec2 SquareBoundary(glm::vec2 d) {
  // Scales the longer component to 1: (0.5, 0.25) becomes (1, 0.5). d must not be zero.
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

// Positive angles turn counterclockwise, as y points up.
glm::vec2 Rotate(glm::vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

const Texture* Image::mainTexture() {
  const Sprite* s = activeSprite();
  return s && s->texture ? s->texture.get() : nullptr;
}

// x and y hold the UV of the bottom left corner, z and w that of the top right.
glm::vec4 Image::OuterUV() const {
  const Sprite* s = activeSprite();
  if (!s || !s->texture) return {0.f, 0.f, 1.f, 1.f};
  const glm::vec2 a = s->UV({0.f, 0.f});
  const glm::vec2 b = s->UV({s->width(), s->height()});
  return {a.x, a.y, b.x, b.y};
}

glm::vec2 Image::preferredSize() const {
  const Sprite* s = activeSprite();
  return s ? glm::vec2(s->width(), s->height()) : glm::vec2(0.f);
}

void Image::SetNativeSize() {
  const glm::vec2 size = preferredSize();
  // No sprite gives size 0, which leaves the rectangle as it is.
  if (size.x <= 0.f || size.y <= 0.f) return;
  auto* rt = rectTransform();
  // With both anchors at one point, sizeDelta is the size itself and does not depend on the
  // parent.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = size;
}

void Image::PopulateMesh(std::vector<UIVertex>& out, const Rect& rect) {
  switch (type) {
    case Type::Simple:
      Simple(out, rect);
      break;
    case Type::Sliced:
      Sliced(out, rect);
      break;
    case Type::Filled:
      Filled(out, rect);
      break;
  }
}

void Image::Simple(std::vector<UIVertex>& out, Rect r) {
  const Sprite* s = activeSprite();
  if (preserveAspect && s && s->width() > 0.f && s->height() > 0.f && r.width > 0.f && r.height > 0.f) {
    // Fit the sprite inside, keeping the pivot where it was.
    const glm::vec2 pv = rectTransform()->pivot;
    // A 200 by 100 sprite has ratio 2. In a 100 by 100 rectangle it becomes 50 high, and a pivot
    // of 0.5 moves its bottom up by 25.
    const float spriteRatio = s->width() / s->height();
    if (spriteRatio > r.width / r.height) {
      const float h = r.width / spriteRatio;
      r.y += (r.height - h) * pv.y;
      r.height = h;
    } else {
      const float w = r.height * spriteRatio;
      r.x += (r.width - w) * pv.x;
      r.width = w;
    }
  }
  const glm::vec4 uv = OuterUV();
  Quad(out, r.min(), r.max(), {uv.x, uv.y}, {uv.z, uv.w}, color);
}

void Image::Sliced(std::vector<UIVertex>& out, const Rect& r) {
  const Sprite* s = activeSprite();
  if (!s || !s->HasBorder()) {
    // Without borders there is nothing to keep fixed; preserveAspect then applies as well.
    Simple(out, r);
    return;
  }
  // A multiplier of 2 draws a border of 20 as 10 units; zero or less counts as 1, which avoids the
  // division by zero.
  const float ppu = pixelsPerUnitMultiplier > 0.f ? pixelsPerUnitMultiplier : 1.f;
  glm::vec4 b = s->border / ppu;  // left, bottom, right, top in rectangle units
  // Borders wider than the rectangle shrink together, as the corners would overlap.
  if (b.x + b.z > r.width && b.x + b.z > 0.f) {
    // Borders of 30 and 10 in a width of 20 give k 0.5, so they become 15 and 5 and the middle
    // column vanishes.
    const float k = r.width / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > r.height && b.y + b.w > 0.f) {
    const float k = r.height / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
  const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
  // The UV cuts use the sprite's own border, not the scaled b: shrinking a border on screen must
  // not change which part of the texture it shows.
  const glm::vec4 sb = s->border;
  // Entry i holds the u of column line i and the v of row line i, so four points describe the
  // whole grid.
  const glm::vec2 uvs[4] = {s->UV({0.f, 0.f}), s->UV({sb.x, sb.y}),
                            s->UV({s->width() - sb.z, s->height() - sb.w}), s->UV({s->width(), s->height()})};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      // Drops cells without area, from a border of 0 or a middle squeezed away.
      if (xs[x + 1] - xs[x] <= 0.f || ys[y + 1] - ys[y] <= 0.f) continue;
      Quad(out, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {uvs[x].x, uvs[y].y}, {uvs[x + 1].x, uvs[y + 1].y},
           color);
    }
}

void Image::Filled(std::vector<UIVertex>& out, const Rect& r) const {
  const float f = std::clamp(fillAmount, 0.f, 1.f);
  if (f < 0.001f) return;
  const glm::vec4 uv = OuterUV();
  glm::vec2 p0 = r.min(), p1 = r.max();
  glm::vec2 t0{uv.x, uv.y}, t1{uv.z, uv.w};
  switch (fillMethod) {
    case FillMethod::Horizontal:
    case FillMethod::Vertical: {
      // Shrink the quad and its UVs along one axis, from the chosen origin.
      const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
      const int farOrigin = axis == 0 ? static_cast<int>(ORIGIN_RIGHT) : static_cast<int>(ORIGIN_TOP);
      // Any other origin value fills from the left or bottom.
      const bool fromFar = static_cast<int>(fillOrigin) == farOrigin;
      const float length = (axis == 0 ? r.width : r.height) * f;
      // The UVs are cut by the same fraction, so the texture is cropped, not squeezed: 0.25 of a
      // 200 wide image shows its first 50 units unscaled.
      const float uvLength = (t1[axis] - t0[axis]) * f;
      if (fromFar) {
        p0[axis] = p1[axis] - length;
        t0[axis] = t1[axis] - uvLength;
      } else {
        p1[axis] = p0[axis] + length;
        t1[axis] = t0[axis] + uvLength;
      }
      Quad(out, p0, p1, t0, t1, color);
      return;
    }
    case FillMethod::Radial360:
      break;
  }
  // A pie from the middle of the origin side round the centre, one quad (or triangle) per
  // quarter turn. Angles are measured in the rectangle's normalised square, so that an eighth
  // of the fill reaches a corner whatever the aspect.
  static constexpr glm::vec2 ORIGIN_DIRECTION[4] = {{0.f, -1.f}, {1.f, 0.f}, {0.f, 1.f}, {-1.f, 0.f}};
  // Origins 0 to 3 start at the bottom, right, top and left; other values are clamped to these.
  const glm::vec2 d0 = ORIGIN_DIRECTION[std::clamp(fillOrigin, 0, 3)];
  const float sign = fillClockwise ? -1.f : 1.f;  // y up: clockwise turns by negative angles
  const float quarter = glm::half_pi<float>();
  // Maps the square to position and UV alike: (-1, -1) is the bottom left corner, (0, 0) the
  // centre.
  auto vertexAt = [&](glm::vec2 n) {
    const glm::vec2 k = (n + 1.f) * 0.5f;  // 0..1 across the rectangle
    return UIVertex{r.min() + k * r.size(), t0 + k * (t1 - t0), color};
  };
  const float total = f * 4.f * quarter;
  for (int q = 0; q < 4; ++q) {
    const float start = static_cast<float>(q) * quarter;
    // A fill of 0.6 is 2.4 quarter turns: two full sweeps, then one of 0.4. The fourth pass gets a
    // negative sweep and ends the loop.
    const float sweep = std::min(total - start, quarter);
    if (sweep <= 1e-5f) break;
    const glm::vec2 a = SquareBoundary(Rotate(d0, sign * start));
    const glm::vec2 e = SquareBoundary(Rotate(d0, sign * (start + sweep)));
    // Quarters start at the middle of a side, so the square's corner lies half a quarter on. A
    // longer sweep needs that corner as a vertex, or the edge would cut it off; a shorter one
    // repeats e and becomes a triangle.
    const glm::vec2 mid =
        sweep > quarter * 0.5f ? SquareBoundary(Rotate(d0, sign * (start + quarter * 0.5f))) : e;
    out.push_back(vertexAt({0.f, 0.f}));
    out.push_back(vertexAt(a));
    out.push_back(vertexAt(mid));
    out.push_back(vertexAt(e));
  }
}

void Image::Fields(FieldVisitor& f) {
  f("sprite", sprite);
  // Also marks the mesh dirty, so the next Mesh() rebuilds it with the fields visited below.
  Graphic::Fields(f);
  f("type", type);
  f("preserveAspect", preserveAspect);
  f("fillCenter", fillCenter);
  f("fillMethod", fillMethod);
  f("fillAmount", fillAmount);
  f("fillClockwise", fillClockwise);
  f("fillOrigin", fillOrigin);
  f("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

}  // namespace tr::ui
