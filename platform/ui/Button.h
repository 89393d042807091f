#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace tr::ui {

// Raises onClick when clicked with the primary button (or a touch) while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEventData& e) override;
  // Clicks in code, as the player would (nothing while not interactable).
  void Press();
};

}  // namespace tr::ui
