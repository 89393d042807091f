/*
 * Turns left clicks, or direct Press calls, into onClick while enabled and interactable.
 */
#include "platform/ui/Button.h"

namespace tr::ui {

void Button::OnPointerClick(const PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  Press();
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace tr::ui
