#pragma once
#include <algorithm>

#include <glm/glm.hpp>

namespace tr::ui {

// An axis-aligned rectangle: x, y of the lower-left corner, width and height.
struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;

  static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges inclusive, so that a point on a shared border hits both neighbours' test alike.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  Rect Intersect(const Rect& o) const {
    const glm::vec2 lo = glm::max(min(), o.min());
    const glm::vec2 hi = glm::max(lo, glm::min(max(), o.max()));
    return MinMax(lo, hi);
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace tr::ui
