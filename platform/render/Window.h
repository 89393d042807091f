#pragma once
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

 private:
  Window() = default;
  SDL_Window* window = nullptr;
  void* context = nullptr;
};

}  // namespace tr
