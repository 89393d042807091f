/*
 * Holds the window size in pixels, shared by the whole program; SetSize drops a change unless both
 * sides are positive, keeping the previous size.
 */
#include "platform/ui/Screen.h"

namespace tr::ui {
namespace {
int screenWidth = Screen::DEFAULT_WIDTH;
int screenHeight = Screen::DEFAULT_HEIGHT;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
glm::vec2 Screen::size() { return {static_cast<float>(screenWidth), static_cast<float>(screenHeight)}; }

void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  screenWidth = width;
  screenHeight = height;
}

}  // namespace tr::ui
