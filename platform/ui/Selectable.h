#pragma once
#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/SpriteRef.h"

namespace tr::ui {

class Graphic;
class Image;

struct ColorBlock {
  Color normalColor{1.f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.f;
  float fadeDuration = 0.1f;  // seconds of real time

  void Fields(FieldVisitor& f) {
    f("normalColor", normalColor);
    f("highlightedColor", highlightedColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("colorMultiplier", colorMultiplier);
    f("fadeDuration", fadeDuration);
  }
};

// The sprites of a sprite swap; a missing one shows the image's own sprite.
struct SpriteState {
  SpriteRef highlightedSprite;
  SpriteRef pressedSprite;
  SpriteRef disabledSprite;

  void Fields(FieldVisitor& f) {
    f("highlightedSprite", highlightedSprite);
    f("pressedSprite", pressedSprite);
    f("disabledSprite", disabledSprite);
  }
};

// An element the player operates. Its state is Disabled (not interactable, itself or through a
// canvas group above), Pressed (a pointer went down on it and is still down), Highlighted (a
// pointer is over it) or Normal; the transition shows the state on targetGraphic (default: the
// graphic on the same object), as a colour tint (through the graphic's crossFadeColor, so the
// game keeps `color`) or as a sprite swap (through the image's overrideSprite).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  Ref<Graphic> targetGraphic;

  // Interactable, and every canvas group above allows interaction.
  bool IsInteractable() const;
  void SetInteractable(bool on) { interactable = on; }
  SelectionState currentState() const;
  Image* image() const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void Fields(FieldVisitor& f) override;

 protected:
  bool isPointerDown = false;
  int pointersInside = 0;

 private:
  void ApplyState(bool instant);

  SelectionState shownState = SelectionState::Normal;
  bool shownOnce = false;
  Color fadeFrom{1.f};
  Color fadeTo{1.f};
  float fadeElapsed = 0.f;
  float fadeTime = 0.f;
};

}  // namespace tr::ui

template <>
struct tr::EnumNames<tr::ui::Selectable::Transition> {
  static constexpr std::array names{"None", "ColorTint", "SpriteSwap"};
};
