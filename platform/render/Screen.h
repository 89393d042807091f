#pragma once
#include <functional>

#include <glm/glm.hpp>

namespace tr {

// The size of what is drawn, in pixels (the drawable size of the window, or the offscreen target).
// Cameras, pointer positions and every canvas use the same pixels, origin bottom left. The
// renderer updates it each frame; headless runs keep the default, the UI's reference resolution.
class Screen {
 public:
  static constexpr int DEFAULT_WIDTH = 1920;
  static constexpr int DEFAULT_HEIGHT = 1080;

  static int width() { return pixels.x; }
  static int height() { return pixels.y; }
  static glm::vec2 size() { return glm::vec2(pixels); }
  static float aspect() { return static_cast<float>(pixels.x) / static_cast<float>(pixels.y); }
  // Renderer only (and tests). Sizes below one pixel are raised to one.
  static void SetSize(int w, int h) { pixels = glm::ivec2(w < 1 ? 1 : w, h < 1 ? 1 : h); }
  static void Reset() { pixels = glm::ivec2(DEFAULT_WIDTH, DEFAULT_HEIGHT); }

  // Keeps the display from dimming or sleeping while on (a player aiming does not touch the keys).
  // The window applies it, now and when it opens.
  static void SetNeverSleep(bool on) {
    neverSleep = on;
    if (sleepHook) sleepHook(on);
  }
  static bool NeverSleep() { return neverSleep; }
  static inline std::function<void(bool)> sleepHook;  // the window's

 private:
  static inline glm::ivec2 pixels{DEFAULT_WIDTH, DEFAULT_HEIGHT};
  static inline bool neverSleep = false;
};

}  // namespace tr
