#pragma once
#include <cstdint>
#include <optional>

struct SDL_Window;

namespace tr::test {

// The pixel at (x, y) from the top left of what the display shows in the window, as 0xRRGGBB;
// none where the window system cannot be asked (X11 only).
std::optional<std::uint32_t> WindowPixel(SDL_Window* window, int x, int y);

}  // namespace tr::test
