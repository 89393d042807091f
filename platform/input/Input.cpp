/*
 * Turns queued key and pointer events into input state that holds for one frame. DispatchInput
 * clears the previous frame's presses, releases and events, then drains the queue in order. The
 * static getters read the current instance and give neutral answers when there is none.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace tr {
namespace {
Input* instance = nullptr;
size_t Index(Key k) {
  return static_cast<size_t>(k);
}
}  // namespace

Input::Input() {
  instance = this;
  Engine::Get().AddSystem(this);
}

Input::~Input() {
  if (Engine::Exists()) Engine::Get().RemoveSystem(this);
  // A newer Input may have taken over the pointer; destroying the older one must not cut it off.
  if (instance == this) instance = nullptr;
}

Input* Input::Instance() {
  return instance;
}

bool Input::GetKeyDown(Key key) {
  if (!instance) return false;
  // Escape counts as Back, but a query for Escape ignores Back. GetKeyUp and GetKey do the same,
  // so releasing one of the two while the other is held reports Back as both up and held.
  if (key == Key::Back) return instance->wentDown[Index(Key::Back)] || instance->wentDown[Index(Key::Escape)];
  return instance->wentDown[Index(key)];
}
bool Input::GetKeyUp(Key key) {
  if (!instance) return false;
  if (key == Key::Back) return instance->wentUp[Index(Key::Back)] || instance->wentUp[Index(Key::Escape)];
  return instance->wentUp[Index(key)];
}
bool Input::GetKey(Key key) {
  if (!instance) return false;
  if (key == Key::Back) return instance->held[Index(Key::Back)] || instance->held[Index(Key::Escape)];
  return instance->held[Index(key)];
}

int Input::touchCount() {
  return instance ? static_cast<int>(instance->touchIds.size()) : 0;
}

float Input::GetAxis(std::string_view name) {
  if (!instance) return 0.f;
  // Opposite keys cancel out. The analogue value is added before clamping: Left with 0.5 gives
  // -0.5, Right with 0.5 gives 1.
  auto digital = [](Key neg1, Key neg2, Key pos1, Key pos2) {
    float v = 0.f;
    if (GetKey(neg1) || GetKey(neg2)) v -= 1.f;
    if (GetKey(pos1) || GetKey(pos2)) v += 1.f;
    return v;
  };
  if (name == "Horizontal")
    return std::clamp(digital(Key::Left, Key::A, Key::Right, Key::D) + instance->analogueH, -1.f, 1.f);
  if (name == "Vertical")
    return std::clamp(digital(Key::Down, Key::S, Key::Up, Key::W) + instance->analogueV, -1.f, 1.f);
  const auto it = instance->otherAxes.find(std::string(name));
  return it == instance->otherAxes.end() ? 0.f : it->second;
}

const std::vector<PointerEvent>& Input::PointerEvents() {
  // Static, so the returned reference stays valid without an instance.
  static const std::vector<PointerEvent> none;
  return instance ? instance->frameEvents : none;
}

bool Input::IsPointerDown(int pointerId) {
  return instance && instance->downPointers.contains(pointerId);
}

glm::vec2 Input::PointerPosition(int pointerId) {
  if (!instance) return glm::vec2(0.f);
  auto it = instance->downPointers.find(pointerId);
  // (0, 0) can also be a real position, so ask IsPointerDown first.
  return it == instance->downPointers.end() ? glm::vec2(0.f) : it->second;
}

void Input::QueueKey(Key key, bool down) {
  queue.push_back({true, key, down, {}});
}
void Input::QueuePointer(const PointerEvent& e) {
  // The key is a filler that DispatchInput does not read for pointer entries.
  queue.push_back({false, Key::Back, false, e});
}

// Takes effect at once rather than through the queue, and the value holds until it is set again.
void Input::SetAxis(std::string_view name, float value) {
  if (name == "Horizontal") analogueH = value;
  if (name == "Vertical") analogueV = value;
  if (name != "Horizontal" && name != "Vertical") otherAxes[std::string(name)] = value;
}

void Input::DispatchInput() {
  // Polled before the drain, so whatever it queues counts in this frame.
  if (inputBackend) inputBackend->Poll(*this);
  wentDown.fill(false);
  wentUp.fill(false);
  frameEvents.clear();
  // Touches that ended last frame stop counting now.
  while (!queue.empty()) {
    Queued q = queue.front();
    queue.pop_front();
    if (q.isKey) {
      auto i = Index(q.key);
      // Only a change counts, so a repeated down is no new press. A press and release in one drain
      // set both flags, while held ends up false.
      if (q.down && !held[i]) wentDown[i] = true;
      if (!q.down && held[i]) wentUp[i] = true;
      held[i] = q.down;
      continue;
    }
    const PointerEvent& e = q.pointer;
    switch (e.type) {
      case PointerEvent::Type::Down:
        downPointers[e.pointerId] = e.position;
        if (e.isTouch) touchIds[e.pointerId] = true;
        break;
      case PointerEvent::Type::Up:
        // From here on PointerPosition no longer knows this pointer; the release point is found
        // only in the event. A tap that begins and ends in one drain shows up only in
        // PointerEvents.
        downPointers.erase(e.pointerId);
        touchIds.erase(e.pointerId);
        break;
      case PointerEvent::Type::Move:
        // Moves of a pointer that is not down store no position but are still reported as events.
        if (downPointers.contains(e.pointerId)) downPointers[e.pointerId] = e.position;
        break;
      case PointerEvent::Type::Scroll:
        break;
    }
    frameEvents.push_back(e);
  }
}

}  // namespace tr
