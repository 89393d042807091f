#include "platform/render/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
#ifdef TENRING_HAS_X11
#include <X11/Xlib.h>
#endif

#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/core/Log.h"
#include "platform/render/LeakCheckPause.h"
#include "platform/render/Screen.h"

namespace tr {

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string& error) {
  const LeakCheckPause driverStartUp;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Without a display server only the console (KMSDRM) can show a window; offscreen frames need
  // none at all (Mesa's surfaceless EGL). Choosing here also keeps other drivers' probing quiet.
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!display && !std::getenv("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, config.hidden ? "offscreen,KMSDRM" : "KMSDRM");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return nullptr;
  }
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!config.hidden && (driver == "offscreen" || driver == "dummy")) {
    error =
        "no display to open a window on (only SDL's " + std::string(driver) + " video driver is available)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // a surface that shows a camera marks its pixels
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.size.x, config.size.y, flags);
  if (!w->window) {
    // A display without stencil bits still runs the game; the renderer then draws every camera
    // with a target into its texture.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    w->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 config.size.x, config.size.y, flags);
  }
  if (!w->window) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->context = SDL_GL_CreateContext(w->window);
  if (!w->context) {
    error = std::string("cannot create an OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return nullptr;  // the destructor closes the window
  }
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  // Adaptive vsync first (it tears instead of stalling when a frame is late), plain vsync else.
  if (config.vsync) {
    w->vsyncOn = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    if (!w->vsyncOn) LogDetail(std::string("vsync is not available: ") + SDL_GetError());
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  if (config.fullscreen) w->FitToDisplay();
  Screen::sleepHook = [](bool on) { on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); };
  Screen::sleepHook(Screen::NeverSleep());
  return w;
}

namespace {
// Moves and sizes the X window itself, when no window manager runs to do it. False elsewhere.
bool PlaceWithoutWindowManager(SDL_Window* window, const SDL_Rect& to) {
#ifdef TENRING_HAS_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  // A window manager announces itself with this property on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                       AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    if (got == Success && count > 0) return false;
  }
  XMoveResizeWindow(display, info.info.x11.window, to.x, to.y, static_cast<unsigned>(to.w),
                    static_cast<unsigned>(to.h));
  XSync(display, False);
  SDL_PumpEvents();
  return true;
#else
  (void)window;
  (void)to;
  return false;
#endif
}
}  // namespace

void Window::FitToDisplay() {
  SDL_PumpEvents();
  SDL_Rect to{};
  if (fullscreen()) {
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayBounds(display, &to) != 0) return;
  } else {
    // Back to the window SDL remembers, centred.
    SDL_GetWindowSize(window, &to.w, &to.h);
    SDL_GetWindowPosition(window, &to.x, &to.y);
  }
  PlaceWithoutWindowManager(window, to);
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

FrameCap::FrameCap(int rate, int fallback) : fallbackRate(fallback > 0 ? fallback : 60) {
  if (rate == AUTO)
    watching = true;
  else
    cappedRate = rate > 0 ? rate : 0;
}

void FrameCap::Wait() {
  const auto now = Clock::now();
  if (watching) {
    if (watched == 0) watchStart = now;
    if (++watched <= WATCHED_FRAMES) return;
    // Frames that arrive at more than twice the display's rate are not held by the swap.
    const double seconds = std::chrono::duration<double>(now - watchStart).count();
    watching = false;
    if (seconds * fallbackRate * 2 >= WATCHED_FRAMES) return;
    cappedRate = fallbackRate;
    LogInfo("the display does not hold frames back (no vsync); capping at " + std::to_string(cappedRate) +
            " frames per second (--fps sets another cap, --fps 0 none)");
  }
  if (cappedRate <= 0) return;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cappedRate));
  // A late frame starts the schedule again rather than rushing the following ones to catch up.
  next += period;
  if (next < now) next = now;
  std::this_thread::sleep_until(next);
}

Window::~Window() {
  Screen::sleepHook = nullptr;
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  // The video subsystem (and the GL driver it loaded) stays until the process ends: unloading
  // Mesa's driver leaves allocations that leak checkers can no longer attribute.
}

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  return {w, h};
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return {w, h};
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool on) {
  if (on == fullscreen()) return;
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    LogWarning(std::string("cannot switch fullscreen: ") + SDL_GetError());
  else
    FitToDisplay();
}

void Window::Swap() {
  SDL_GL_SwapWindow(window);
}

}  // namespace tr
