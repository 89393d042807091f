#pragma once
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/EventHandlers.h"

namespace tr::ui {

class Canvas;
class Graphic;

// Turns this frame's pointer events into UI events. One per engine; create it after Input —
// it reads Input::PointerEvents() in the input phase, right after Input dispatched them, so
// every component sees this frame's UI events before its OnUpdate.
//
// For each pointer (touches 0, 1, ...; every mouse button an id of its own):
//   press    the topmost raycast target under the pointer — of the canvas with the highest
//            sortingOrder, the last drawn within it — that its masks, canvas groups
//            (blocksRaycasts) and hit filters (IRaycastFilter) let be hit; its nearest
//            IPointerDownHandler receives the press
//   release  goes to the pressed object; a click follows when the release is over the
//            object whose IPointerClickHandler was found at the press
//   drag     the nearest IDragHandler found at the press begins a drag once the pointer moved
//            dragThreshold reference pixels (× the canvas scale) from the press position;
//            it receives the drag moves and the drag end. When it is not the pressed object,
//            the pressed object is released then and its click is cancelled (a button inside
//            a scroll view stops being pressed when the view starts scrolling).
//   scroll   the nearest IScrollHandler under the pointer
//   enter/exit  as the pointer moves over objects; a touch leaves when it is lifted
class EventSystem : public EngineSystem {
 public:
  float dragThreshold = 10.f;  // reference pixels

  EventSystem();
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem* current();
  // Whether the pointer's last known position is over a raycast target (true for a touch in
  // the frame it was lifted). False for unknown pointers and when no event system runs.
  static bool IsPointerOverUI(int pointerId);
  // The object of the topmost raycast target at a screen point, or nullptr.
  static Object* RaycastTopmost(glm::vec2 screenPoint);
  // The pointer's data while it is known (pressed, hovering, or lifted this frame), or nullptr.
  const PointerEventData* Pointer(int pointerId) const;

  void DispatchInput() override;
  void Shutdown() override;

 private:
  struct Hit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
  };
  struct PointerState {
    PointerEventData data;
    Ref<Object> clickHandler;
    bool down = false;
    float dragThresholdPixels = 10.f;
    bool forgetNextFrame = false;
  };

  void Prepare();
  Hit Raycast(glm::vec2 screenPoint);
  void Process(const PointerEvent& e);
  void Press(PointerState& s, const Hit& hit);
  void Release(PointerState& s, const Hit& hit);
  void Move(PointerState& s);
  void UpdateHover(PointerState& s, Object* now);

  std::unordered_map<int, PointerState> pointers;
  std::int64_t preparedFrame = -1;
};

}  // namespace tr::ui
