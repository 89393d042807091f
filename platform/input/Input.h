#pragma once
#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace tr {

// Keys the game asks about. Back is the phone's back key; Escape reports as Back too.
enum class Key : int {
  Back,
  Escape,
  Space,
  Enter,
  Left,
  Right,
  Up,
  Down,
  W,
  A,
  S,
  D,
  F11,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Digit0,  // the number row
  // A game controller's analogue triggers, pressed past half way.
  TriggerLeft,
  TriggerRight,
  COUNT
};

// One pointer event, in window pixels (origin bottom left, as the UI expects).
struct PointerEvent {
  enum class Type { Down, Up, Move, Scroll };
  Type type = Type::Down;
  int pointerId = 0;  // touches 0, 1, ...; mouse buttons MOUSE_LEFT... (the mouse is touch 0 on desktop)
  glm::vec2 position{0.f};
  glm::vec2 scroll{0.f};
  bool isTouch = false;  // a finger, counted by touchCount
};

class Input;

// A source of device events (SDL); Input polls it at the start of its dispatch, so that events
// that arrived before the frame count in that frame.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  virtual void Poll(Input& input) = 0;
};

// The input state of the current frame. Backends (SDL, scripted) queue events; the engine
// dispatches them at the start of each frame, so that a key pressed between frames reads as
// "went down this frame" for exactly one frame.
class Input : public EngineSystem {
 public:
  static constexpr int MOUSE_LEFT = 0;  // the primary mouse button acts as touch 0
  static constexpr int MOUSE_RIGHT = 101;
  static constexpr int MOUSE_MIDDLE = 102;

  Input();
  ~Input() override;
  static Input* Instance();  // nullptr when no input system runs

  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool GetKey(Key key);
  static int touchCount();
  // Virtual axes "Horizontal" and "Vertical", in [-1, 1].
  static float GetAxis(std::string_view name);
  static const std::vector<PointerEvent>& PointerEvents();  // this frame's, in order
  static bool IsPointerDown(int pointerId);
  static glm::vec2 PointerPosition(int pointerId);

  // ---- backends ----
  void QueueKey(Key key, bool down);
  void QueuePointer(const PointerEvent& e);
  void SetAxis(std::string_view name, float value);  // an analogue source (a game controller stick)
  void DispatchInput() override;
  // The backend polled before each dispatch (nullptr: none, events come only from QueueKey and
  // QueuePointer). Not owned.
  void SetBackend(InputBackend* backend) { inputBackend = backend; }

 private:
  struct Queued {
    bool isKey;
    Key key;
    bool down;
    PointerEvent pointer;
  };
  std::deque<Queued> queue;
  std::array<bool, static_cast<size_t>(Key::COUNT)> held{};
  std::array<bool, static_cast<size_t>(Key::COUNT)> wentDown{};
  std::array<bool, static_cast<size_t>(Key::COUNT)> wentUp{};
  std::vector<PointerEvent> frameEvents;
  std::unordered_map<int, glm::vec2> downPointers;  // id -> position
  std::unordered_map<int, bool> touchIds;
  float analogueH = 0.f, analogueV = 0.f;
  std::unordered_map<std::string, float> otherAxes;  // analogue axes by name beyond the two above
  InputBackend* inputBackend = nullptr;
};

}  // namespace tr
