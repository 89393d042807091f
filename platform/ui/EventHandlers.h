#pragma once
#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace tr::ui {

enum class InputButton { Left, Right, Middle };

// What a pointer handler is told. Positions in window pixels, origin bottom left.
struct PointerEventData {
  int pointerId = 0;  // touches 0, 1, ...; mouse buttons Input::MOUSE_*
  InputButton button = InputButton::Left;
  bool isTouch = false;
  glm::vec2 position{0.f};
  glm::vec2 delta{0.f};  // since the previous event of this pointer
  glm::vec2 pressPosition{0.f};
  glm::vec2 scrollDelta{0.f};  // wheel steps; y > 0 is away from the user
  bool dragging = false;
  bool eligibleForClick = false;
  Ref<Object> pointerEnter;           // the object under the pointer (the hit graphic's)
  Ref<Object> pointerPress;           // the object that received the press
  Ref<Object> rawPointerPress;        // the graphic hit at the press, handler or not
  Ref<Object> pointerDrag;            // the object that receives the drag
  Ref<Object> pointerCurrentRaycast;  // the graphic hit by this event
};

// Components implement these; the event system delivers each event to the nearest object, from
// the hit one up through its ancestors, that has an active, enabled component implementing it,
// and there to every such component. A handler may destroy objects (the dispatch checks).
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// Told at the press, on the object that would receive the drag (a scroll view stops coasting).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& e) = 0;
};

// A per-element hit filter: a component on a graphic's object that implements this is asked
// whether a pointer at screenPoint may hit that graphic (shaped buttons let transparent pixels
// through). It may destroy itself; it must not destroy other objects.
class IRaycastFilter {
 public:
  virtual ~IRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(glm::vec2 screenPoint) = 0;
};

}  // namespace tr::ui

template <>
struct tr::EnumNames<tr::ui::InputButton> {
  static constexpr std::array names{"Left", "Right", "Middle"};
};
