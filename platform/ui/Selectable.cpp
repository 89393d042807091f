/*
 * Derives one interaction state from pointer events and interactability, and shows it on a target
 * graphic as a tint or a sprite. The pointer handlers update a pressed flag and a count of
 * pointers inside, then call ApplyState, which starts a fade or swaps the sprite. OnLateUpdate
 * advances the fade in real time and picks up changes that no pointer event reported.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace tr::ui {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::GroupsAllowInteraction(object());
}

Selectable::SelectionState Selectable::currentState() const {
  // The order of the tests is the priority: a disabled element never shows as pressed, and a press
  // outranks hovering, even after the pointer has slid off.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown) return SelectionState::Pressed;
  if (pointersInside > 0) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Image* Selectable::image() const {
  return dynamic_cast<Image*>(targetGraphic.Get());
}

void Selectable::OnPointerDown(const PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  isPointerDown = true;
  ApplyState(false);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  isPointerDown = false;
  ApplyState(false);
}

void Selectable::OnPointerEnter(const PointerEventData& e) {
  (void)e;
  ++pointersInside;
  ApplyState(false);
}

void Selectable::OnPointerExit(const PointerEventData& e) {
  (void)e;
  // OnDisable resets the count, so an exit may arrive without a counted enter; a negative count
  // would hide the next hover.
  pointersInside = std::max(0, pointersInside - 1);
  ApplyState(false);
}

void Selectable::OnEnable() {
  if (!targetGraphic) {
    if (auto* g = GetComponent<Graphic>()) targetGraphic = g->SelfAs<Graphic>();
  }
  // Instant, so the element appears in its state's colour without fading in.
  ApplyState(true);
}

void Selectable::OnDisable() {
  isPointerDown = false;
  pointersInside = 0;
  // Leave the graphic as authored.
  if (Graphic* g = targetGraphic.Get()) {
    if (transition == Transition::ColorTint) g->crossFadeColor = Color(1.f);
    if (auto* img = dynamic_cast<Image*>(g); img && transition == Transition::SpriteSwap)
      img->overrideSprite.reset();
  }
  shownOnce = false;
}

void Selectable::ApplyState(bool instant) {
  const SelectionState state = currentState();
  // Repeated events in the same state must not restart a running fade.
  if (shownOnce && state == shownState && !instant) return;
  shownState = state;
  shownOnce = true;
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  switch (transition) {
    case Transition::None:
      break;
    case Transition::ColorTint: {
      Color target = colors.normalColor;
      if (state == SelectionState::Highlighted) target = colors.highlightedColor;
      if (state == SelectionState::Pressed) target = colors.pressedColor;
      if (state == SelectionState::Disabled) target = colors.disabledColor;
      target *= colors.colorMultiplier;
      // Starting from the colour now shown lets a fade interrupted halfway continue without a
      // jump.
      fadeFrom = g->crossFadeColor;
      fadeTo = target;
      fadeElapsed = 0.f;
      fadeTime = instant ? 0.f : colors.fadeDuration;
      if (fadeTime <= 0.f) g->crossFadeColor = target;
      break;
    }
    case Transition::SpriteSwap: {
      auto* img = dynamic_cast<Image*>(g);
      if (!img) break;
      // Normal leaves this null, which clears the override and brings back the image's own sprite.
      const SpriteRef* swap = nullptr;
      if (state == SelectionState::Highlighted) swap = &spriteState.highlightedSprite;
      if (state == SelectionState::Pressed) swap = &spriteState.pressedSprite;
      if (state == SelectionState::Disabled) swap = &spriteState.disabledSprite;
      img->overrideSprite = swap ? swap->sprite : nullptr;
      break;
    }
  }
}

void Selectable::OnLateUpdate() {
  // Interactable may change from outside (a canvas group, a script); show it the same frame.
  if (currentState() != shownState) ApplyState(false);
  Graphic* g = targetGraphic.Get();
  // The elapsed test also keeps a zero fadeTime from reaching the division below.
  if (!g || transition != Transition::ColorTint || fadeElapsed >= fadeTime) return;
  fadeElapsed += Time::unscaledDeltaTime();
  const float k = std::clamp(fadeElapsed / fadeTime, 0.f, 1.f);
  g->crossFadeColor = fadeFrom + (fadeTo - fadeFrom) * k;
}

void Selectable::Fields(FieldVisitor& f) {
  f("interactable", interactable);
  f("transition", transition);
  f("colors", colors);
  f("spriteState", spriteState);
  f("targetGraphic", targetGraphic);
}

}  // namespace tr::ui
