#pragma once
#include <glm/glm.hpp>

namespace tr::ui {

// The size of the drawable area in pixels, which every canvas scales to. Headless runs keep the
// default 1920×1080 unless a test sets another; the window sets it from the drawable (HiDPI) size.
class Screen {
 public:
  static constexpr int DEFAULT_WIDTH = 1920;
  static constexpr int DEFAULT_HEIGHT = 1080;

  static int width();
  static int height();
  static glm::vec2 size();
  static void SetSize(int width, int height);  // non-positive sizes are ignored
  static void Reset() { SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT); }
};

}  // namespace tr::ui
