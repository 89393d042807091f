// Kept apart: Xlib's macros (Box, None, ...) clash with the engine's names.
#include "tests/platform/render/WindowPixel.h"

#include <SDL.h>
#include <SDL_syswm.h>
#ifdef TENRING_HAS_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace tr::test {

std::optional<std::uint32_t> WindowPixel(SDL_Window* window, int x, int y) {
#ifdef TENRING_HAS_X11
  SDL_SysWMinfo info;
  // SDL reads the version the caller fills in here to know the layout of the struct, so this must
  // come before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  // The bits above the 24 colour bits carry no colour: 0xff336699 becomes 0x336699.
  return static_cast<std::uint32_t>(pixel & 0xffffffu);
#else
  (void)window, (void)x, (void)y;
  return std::nullopt;
#endif
}

}  // namespace tr::test
