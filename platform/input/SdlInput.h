#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace tr {

// The desktop's devices, read from SDL's event queue at the start of each frame:
//   keys (Escape and the phone's back key as Back; arrows, WASD, Space, Enter, F11);
//   mouse buttons as pointers (left is pointer 0, right and middle their own ids), the wheel as
//   a Scroll event; touch fingers as pointers 0, 1, ... in the order they land, isTouch set;
//   game controllers, plugged in at any time: the left stick drives the Horizontal and Vertical
//   axes past a dead zone, the d-pad the arrows, A Enter, B Back.
// Positions are drawable pixels, origin bottom left. It also turns the window's life into the
// engine's: focus lost or minimised pauses, back resumes, closing quits.
class SdlInput : public InputBackend {
 public:
  SdlInput();
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void Poll(Input& input) override;
  // One event; Poll calls it for each (tests feed their own).
  void Handle(const SDL_Event& e, Input& input);

  // F11 and Alt+Enter.
  std::function<void()> onToggleFullscreen;
  float deadZone = 0.2f;  // of the stick's travel
  // Used to place events that name no window (and in tests): window and drawable size.
  glm::vec2 fallbackSize{1280.f, 720.f};

  // Minimised: the loop may sleep instead of drawing.
  bool minimized() const { return isMinimized; }

 private:
  struct Stick {
    float x = 0.f, y = 0.f;
    float rx = 0.f, ry = 0.f;              // the right stick
    bool zoomIn = false, zoomOut = false;  // the right and left shoulder buttons
  };
  glm::vec2 ToPixels(std::uint32_t windowId, float x, float y) const;          // window coordinates
  glm::vec2 FingerToPixels(std::uint32_t windowId, float nx, float ny) const;  // 0..1, top left
  void UpdatePause();
  void UpdateAxes(Input& input);

  std::vector<std::int64_t> fingerSlots;                      // SDL finger id per pointer id; -1 when free
  std::unordered_map<int, _SDL_GameController*> controllers;  // by joystick instance id
  std::unordered_map<int, Stick> sticks;  // left sticks by controller, right ones from RIGHT_STICK_BASE
  static constexpr int RIGHT_STICK_BASE = 1 << 20;
  std::unordered_map<int, std::array<bool, 2>> triggers;  // left, right: pressed past half way
  bool focused = true;
  bool isMinimized = false;
  bool controllerSubsystem = false;
};

}  // namespace tr
