/*
 * Turns SDL events into the engine's key, pointer and axis input. Poll drains SDL's queue through
 * Handle, which translates each event and queues the result on Input straight away, so the order
 * of arrival is kept. Sticks and shoulder buttons work differently: Handle stores their last state
 * per controller, and UpdateAxes recomputes the axes from all the stored states after a change.
 * Fingers keep a slot between events so that their pointer id stays the same until they lift.
 * Window events set two flags, from which UpdatePause derives the engine's pause state.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/LeakCheckPause.h"

namespace tr {
namespace {

// Marks a slot whose finger has lifted. The slot stays in the vector, because the other fingers'
// pointer ids are their indexes and would shift if it were erased.
constexpr std::int64_t FREE = -1;

// Returns false and leaves key untouched for a key the game does not ask about, so the caller may
// read key only after true.
bool KeyOf(SDL_Scancode code, Key& key) {
  switch (code) {
    case SDL_SCANCODE_ESCAPE:
      key = Key::Escape;
      return true;
    case SDL_SCANCODE_AC_BACK:
      key = Key::Back;
      return true;
    case SDL_SCANCODE_SPACE:
      key = Key::Space;
      return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      key = Key::Enter;
      return true;
    case SDL_SCANCODE_LEFT:
      key = Key::Left;
      return true;
    case SDL_SCANCODE_RIGHT:
      key = Key::Right;
      return true;
    case SDL_SCANCODE_UP:
      key = Key::Up;
      return true;
    case SDL_SCANCODE_DOWN:
      key = Key::Down;
      return true;
    case SDL_SCANCODE_W:
      key = Key::W;
      return true;
    case SDL_SCANCODE_A:
      key = Key::A;
      return true;
    case SDL_SCANCODE_S:
      key = Key::S;
      return true;
    case SDL_SCANCODE_D:
      key = Key::D;
      return true;
    case SDL_SCANCODE_F11:
      key = Key::F11;
      return true;
    default:
      break;
  }
  // The number row and the keypad's digits; SDL orders both 1 to 9, then 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) {
    // Works only while Key lists Digit1 to Digit9 and then Digit0 in a row, as SDL does: the 0 key
    // is 9 places after SDL_SCANCODE_1 and lands on Digit0.
    key = static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    return true;
  }
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0) {
    key = static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_KP_1));
    return true;
  }
  return false;
}

// Maps buttons to the same keys as the keyboard, so the game needs no controller code of its own.
// Shoulder buttons yield false here; Handle turns them into the Zoom axis.
bool ControllerKeyOf(std::uint8_t button, Key& key) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      key = Key::Left;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      key = Key::Right;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      key = Key::Up;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      key = Key::Down;
      return true;
    case SDL_CONTROLLER_BUTTON_A:
      key = Key::Enter;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      key = Key::Back;
      return true;
    default:
      return false;
  }
}

// Gives -1 for further mouse buttons, which Handle then drops.
int PointerOfButton(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return Input::MOUSE_LEFT;
    case SDL_BUTTON_RIGHT:
      return Input::MOUSE_RIGHT;
    case SDL_BUTTON_MIDDLE:
      return Input::MOUSE_MIDDLE;
    default:
      return -1;
  }
}

}  // namespace

SdlInput::SdlInput() {
  // A touch must not also arrive as a mouse click.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The other direction: a mouse click must not also arrive as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Has Android deliver the back button as a key event, which KeyOf maps to Key::Back, instead of
  // leaving the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // A named object, so it lives until the constructor returns and spans the subsystem's start
  // below.
  const LeakCheckPause subsystemStartUp;
  // Remembered so that the destructor quits only a subsystem that did start. A failure is not
  // fatal: keyboard, mouse and touch still work.
  controllerSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllerSubsystem) LogWarning(std::string("Game controllers are off this run: ") + SDL_GetError());
}

SdlInput::~SdlInput() {
  // Controllers are closed before the subsystem quits, since their handles are not valid
  // afterwards.
  for (auto& [id, c] : controllers) SDL_GameControllerClose(c);
  if (controllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::Poll(Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, input);
}

// Scales window coordinates to drawable pixels, which differ on high-density screens, and turns y
// upwards. In a 1280x720 window with a 2560x1440 drawable, (100, 50) becomes (200, 1340).
glm::vec2 SdlInput::ToPixels(std::uint32_t windowId, float x, float y) const {
  glm::vec2 window = fallbackSize, drawable = fallbackSize;
  if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    // Taken only when all four sizes are positive; otherwise fallbackSize stands for both, which
    // gives a scale of 1 and avoids dividing by zero.
    if (ww > 0 && wh > 0 && dw > 0 && dh > 0) window = {ww, wh}, drawable = {dw, dh};
  }
  const glm::vec2 scale = drawable / window;
  return {x * scale.x, drawable.y - y * scale.y};
}

// SDL gives finger positions as fractions of the window, so only the drawable's size is needed: ny
// = 0.25 at a height of 720 becomes y = 540.
glm::vec2 SdlInput::FingerToPixels(std::uint32_t windowId, float nx, float ny) const {
  glm::vec2 drawable = fallbackSize;
  if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (dw > 0 && dh > 0) drawable = {dw, dh};
  }
  return {nx * drawable.x, (1.f - ny) * drawable.y};
}

// Either flag alone pauses, so a window that is restored but not yet focused stays paused until
// the focus returns.
void SdlInput::UpdatePause() {
  if (Engine::Exists()) Engine::Get().SetPaused(!focused || isMinimized);
}

// Works from the stored state of all controllers, not from one event, so it must run after each
// change to sticks, including a removal.
void SdlInput::UpdateAxes(Input& input) {
  // The stick that is pushed furthest wins when several controllers are plugged in.
  Stick best;
  float bestLength = 0.f;
  for (const auto& [id, s] : sticks) {
    const float len = std::hypot(s.x, s.y);
    if (len > bestLength) best = s, bestLength = len;
  }
  glm::vec2 v(0.f);
  // With a negative deadZone a stick at rest would pass the first test; the second keeps the zero
  // length out of the division below.
  if (bestLength > deadZone && bestLength > 0.f) {
    // Rescaled past the dead zone so that the axis still starts from 0 and reaches 1.
    const float k = std::min(1.f, (bestLength - deadZone) / (1.f - deadZone)) / bestLength;
    // k scales both parts alike, so the direction is kept. With a dead zone of 0.2, a stick at
    // (0.6, 0) has k = (0.4 / 0.8) / 0.6 and gives 0.5.
    v = glm::vec2(best.x, best.y) * k;
  }
  input.SetAxis("Horizontal", std::clamp(v.x, -1.f, 1.f));
  input.SetAxis("Vertical", std::clamp(-v.y, -1.f, 1.f));  // SDL's y grows downwards
  // The right stick and the shoulder buttons, for the workbench's orbit camera: the stick pushed
  // furthest, the shoulders of any controller.
  glm::vec2 right(0.f);
  float zoom = 0.f;
  for (const auto& [id, s] : sticks) {
    const glm::vec2 r(s.rx, s.ry);
    // Unlike the look axes, the value is passed on unscaled once past the dead zone, so it starts
    // at about deadZone and not at 0.
    if (glm::length(r) > deadZone && glm::length(r) > glm::length(right)) right = r;
    // Opposite shoulders cancel out, and the clamp below keeps two controllers zooming the same
    // way at 1. Entries from RIGHT_STICK_BASE up never have these flags set and add nothing.
    zoom += (s.zoomIn ? 1.f : 0.f) - (s.zoomOut ? 1.f : 0.f);
  }
  input.SetAxis("RightHorizontal", right.x);
  input.SetAxis("RightVertical", -right.y);
  input.SetAxis("Zoom", std::clamp(zoom, -1.f, 1.f));
}

// Translates one event without reading the queue, apart from the wheel's cursor position. Events
// with no use here are ignored.
void SdlInput::Handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_QUIT:
      if (Engine::Exists()) Engine::Get().Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          isMinimized = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          isMinimized = false;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          if (Engine::Exists()) Engine::Get().Quit();
          return;
        default:
          // Leaves early for window events that change neither flag, so UpdatePause runs only for
          // those that may.
          return;
      }
      UpdatePause();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      // The system's auto-repeat is dropped, so a held key queues one press and not a stream of
      // them.
      if (e.key.repeat) break;
      const SDL_Scancode code = e.key.keysym.scancode;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && alt) {
        // Toggles on the press only; the release is swallowed too, so one Alt+Enter does not
        // switch twice.
        if (down && onToggleFullscreen) onToggleFullscreen();
        break;  // Alt+Enter is the window's, not the game's Enter
      }
      // Unlike Alt+Enter, F11 goes on to the game as a key after toggling.
      if (code == SDL_SCANCODE_F11 && down && onToggleFullscreen) onToggleFullscreen();
      Key key;
      if (KeyOf(code, key)) input.QueueKey(key, down);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // A second guard besides the hint set in the constructor: mouse events that SDL makes from
      // touches carry this id.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const int id = PointerOfButton(e.button.button);
      if (id < 0) break;
      PointerEvent p;
      p.type = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up;
      p.pointerId = id;
      p.position =
          ToPixels(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      input.QueuePointer(p);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Only pressed buttons move: the game has no hover.
      for (std::uint8_t button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) {
        // One motion can queue several moves: with left and right held, pointers 0 and 101 both
        // get one at the same position.
        if (!(e.motion.state & SDL_BUTTON(button))) continue;
        PointerEvent p;
        p.type = PointerEvent::Type::Move;
        p.pointerId = PointerOfButton(button);
        p.position =
            ToPixels(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        input.QueuePointer(p);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      PointerEvent p;
      p.type = PointerEvent::Type::Scroll;
      p.pointerId = Input::MOUSE_LEFT;
      // With a flipped wheel direction SDL reports the opposite signs; this turns them back.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      p.scroll = glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip;
      int mx = 0, my = 0;
      // The cursor's position is asked for separately, because it tells the UI what lies under the
      // wheel.
      SDL_GetMouseState(&mx, &my);
      p.position = ToPixels(e.wheel.windowID, static_cast<float>(mx), static_cast<float>(my));
      input.QueuePointer(p);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const std::int64_t finger = e.tfinger.fingerId;
      // A finger that already has a slot keeps it, so its moves and its release carry the id of
      // its press.
      auto slot = std::find(fingerSlots.begin(), fingerSlots.end(), finger);
      if (e.type == SDL_FINGERDOWN && slot == fingerSlots.end()) {
        // The lowest free id, as phones number touches.
        slot = std::find(fingerSlots.begin(), fingerSlots.end(), FREE);
        // All slots are taken, so one more is added. The insert may move the vector's storage,
        // hence the iterator is taken from its result.
        if (slot == fingerSlots.end()) slot = fingerSlots.insert(fingerSlots.end(), FREE);
        *slot = finger;
      }
      if (slot == fingerSlots.end()) break;  // a finger that landed before we started
      PointerEvent p;
      p.type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
               : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                        : PointerEvent::Type::Move;
      p.pointerId = static_cast<int>(slot - fingerSlots.begin());
      p.isTouch = true;
      p.position = FingerToPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y);
      // Freed after pointerId was taken from the slot. If fingers 0 and 1 are down and the first
      // lifts, the next to land becomes 0 while the other stays 1.
      if (e.type == SDL_FINGERUP) *slot = FREE;
      input.QueuePointer(p);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        // In this event which is a device index, while the later ones carry the instance id, so
        // the id is looked up to key the maps.
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (controllers.contains(id))
          SDL_GameControllerClose(c);  // already open: SDL reports controllers present at start twice
        else
          controllers[id] = c;
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers.find(e.cdevice.which); it != controllers.end()) {
        SDL_GameControllerClose(it->second);
        controllers.erase(it);
      }
      // Both sticks are forgotten before UpdateAxes runs; otherwise a stick pushed at the moment
      // of removal would hold its axis for good.
      sticks.erase(e.cdevice.which);
      sticks.erase(RIGHT_STICK_BASE + e.cdevice.which);
      if (auto it = triggers.find(e.cdevice.which); it != triggers.end()) {
        // A trigger held as its controller goes is let go.
        if (it->second[0]) input.QueueKey(Key::TriggerLeft, false);
        if (it->second[1]) input.QueueKey(Key::TriggerRight, false);
        triggers.erase(it);
      }
      UpdateAxes(input);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // SDL's range is -32768 to 32767, so the lowest value would come out just below -1 without
      // the max.
      const float v = std::max(-1.f, static_cast<float>(e.caxis.value) / 32767.f);
      // Either stick looks (the right one is the usual look stick); the triggers are keys.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        sticks[e.caxis.which].x = v;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        sticks[e.caxis.which].y = v;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) {
        sticks[RIGHT_STICK_BASE + e.caxis.which].x = v;  // looks, as the left stick does
        sticks[e.caxis.which].rx = v;                    // and orbits the workbench's camera
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) {
        sticks[RIGHT_STICK_BASE + e.caxis.which].y = v;
        sticks[e.caxis.which].ry = v;
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                 e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        const bool left = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        // The first access creates the entry with both triggers up.
        bool& pressed = triggers[e.caxis.which][left ? 0 : 1];
        const bool now = v > 0.5f;
        // A trigger sends many axis events on its way; a key is queued only when it crosses the
        // half. 16384 / 32767 is just above 0.5 and presses, 16383 is just below and releases.
        if (now != pressed) input.QueueKey(left ? Key::TriggerLeft : Key::TriggerRight, now);
        pressed = now;
      } else {
        break;
      }
      UpdateAxes(input);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Key key;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (ControllerKeyOf(e.cbutton.button, key)) input.QueueKey(key, down);
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER ||
          e.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) {
        // Creates an entry at rest if this controller has not moved a stick yet.
        auto& s = sticks[e.cbutton.which];
        (e.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER ? s.zoomIn : s.zoomOut) = down;
        UpdateAxes(input);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace tr
