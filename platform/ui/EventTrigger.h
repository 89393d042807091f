#pragma once
#include "platform/core/Event.h"
#include "platform/ui/EventHandlers.h"

namespace tr::ui {

// Publishes every pointer event its object receives, so that other components can listen to
// an element without being on it: EventTrigger::Of(image->object()).onBeginDrag.Connect(...).
// It takes the events it publishes (a drag on its object goes to it, not to a parent).
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
 public:
  Event<const PointerEventData&> onPointerEnter;
  Event<const PointerEventData&> onPointerExit;
  Event<const PointerEventData&> onPointerDown;
  Event<const PointerEventData&> onPointerUp;
  Event<const PointerEventData&> onPointerClick;
  Event<const PointerEventData&> onBeginDrag;
  Event<const PointerEventData&> onDrag;
  Event<const PointerEventData&> onEndDrag;
  Event<const PointerEventData&> onScroll;

  // The object's trigger, added when it has none.
  static EventTrigger& Of(Object& object);

  void OnPointerEnter(const PointerEventData& e) override { onPointerEnter.Invoke(e); }
  void OnPointerExit(const PointerEventData& e) override { onPointerExit.Invoke(e); }
  void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
  void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
  void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
  void OnInitializePotentialDrag(const PointerEventData& e) override { (void)e; }
  void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
  void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
  void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
  void OnScroll(const PointerEventData& e) override { onScroll.Invoke(e); }
};

}  // namespace tr::ui
