#pragma once
#include <chrono>
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace tr {

struct WindowConfig {
  std::string title = "Tenring";
  glm::ivec2 size{1280, 720};  // window size in screen coordinates
  bool fullscreen = false;     // borderless at the desktop's resolution
  bool vsync = true;
  bool hidden = false;  // a context for offscreen frames only
};

// The SDL window and its OpenGL 3.3 core context. HiDPI aware: draw at DrawableSize(), which may
// be larger than size().
class Window {
 public:
  // nullptr and a one-line reason when there is no display or no GL 3.3.
  static std::unique_ptr<Window> Open(const WindowConfig& config, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  glm::ivec2 DrawableSize() const;
  glm::ivec2 size() const;
  bool fullscreen() const;
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
  void Swap();
  SDL_Window* handle() const { return window; }

  // Whether the driver accepted a swap interval (it may still not wait: see FrameCap).
  bool vsync() const { return vsyncOn; }
  // The refresh rate of the window's display in Hz, 0 when the driver does not say.
  int RefreshRate() const;

 private:
  Window() = default;
  // Without a window manager nobody resizes a window that goes fullscreen (or back): SDL then
  // believes it covers the display while the X window keeps its old size, and the frame is drawn
  // partly off it. This sizes the X window to the frame SDL draws.
  void FitToDisplay();
  SDL_Window* window = nullptr;
  void* context = nullptr;
  bool vsyncOn = false;
};

// Holds the frame loop to a rate when the swap does not (no vsync on Xvfb and some drivers): one
// Wait per frame, after the swap. With `rate` > 0 it always caps; with `rate` == 0 it never does;
// with Auto it caps at `fallbackRate` only once frames prove to come faster than vsync allows.
class FrameCap {
 public:
  static constexpr int AUTO = -1;
  static constexpr int WATCHED_FRAMES = 30;  // frames timed before Auto decides

  FrameCap(int rate, int fallbackRate);
  void Wait();
  int rate() const { return cappedRate; }  // 0 while uncapped

 private:
  using Clock = std::chrono::steady_clock;
  int cappedRate = 0;
  int fallbackRate = 60;
  bool watching = false;
  int watched = 0;
  Clock::time_point watchStart{};
  Clock::time_point next{};
};

}  // namespace tr
