#pragma once
#include <glm/glm.hpp>

namespace tr {

// The size of what is drawn, in pixels (the drawable size of the window, or the offscreen target).
// Pointer positions and UI use the same pixels, origin bottom left. The renderer updates it each
// frame; headless runs keep the default.
class Screen {
 public:
  static constexpr int DEFAULT_WIDTH = 1280;
  static constexpr int DEFAULT_HEIGHT = 720;

  static int width() { return size.x; }
  static int height() { return size.y; }
  static glm::vec2 Size() { return glm::vec2(size); }
  static float aspect() { return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.f; }
  // Renderer only (and tests). Sizes below one pixel are raised to one.
  static void SetSize(int w, int h) { size = glm::ivec2(w < 1 ? 1 : w, h < 1 ? 1 : h); }
  static void Reset() { size = glm::ivec2(DEFAULT_WIDTH, DEFAULT_HEIGHT); }

 private:
  static inline glm::ivec2 size{DEFAULT_WIDTH, DEFAULT_HEIGHT};
};

}  // namespace tr
