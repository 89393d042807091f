/*
 * Copies the sprites and colours of a style asset onto the elements of one consent window, and
 * switches that window's content on and off. Both operations go through small helpers that test
 * the pointer first, so neither method needs to know which elements a given window has.
 */
#include "shell/PolicyWindow.h"

#include "platform/core/Object.h"

namespace tenring {

namespace {

void SetSprite(tr::ui::Image* image, const tr::ui::SpriteRef& sprite) {
  if (image) image->sprite = sprite;
}

void SetText(tr::ui::Text* text, const tr::Color& color) {
  if (text) text->color = color;
}

// Switches the object that holds the element, not just the component, so whatever else sits on or
// under that object goes with it.
template <class T>
void SetShown(const tr::Ref<T>& part, bool on) {
  if (T* p = part.Get()) p->object().SetActive(on);
}

}  // namespace

void PolicyWindow::Style(const PolicyViewStyle& style) {
  SetSprite(windowImage.Get(), style.windowImageSprite);
  SetText(headerText.Get(), style.headerTextColor);
  SetText(mainText.Get(), style.mainTextColor);
  SetText(agreeText.Get(), style.agreeTextColor);
  SetText(okText.Get(), style.okTextColor);
  SetSprite(scrollbarBackImage.Get(), style.scrollbarBackSprite);
  SetSprite(scrollbarHandleImage.Get(), style.scrollbarHandleSprite);
  // A button has no sprite of its own to set, so its picture is the Image found from the button's
  // object downwards.
  if (auto* b = agreeButton.Get())
    SetSprite(b->object().GetComponentInChildren<tr::ui::Image>(true), style.agreeButtonSprite);
  if (auto* b = okButton.Get())
    SetSprite(b->object().GetComponentInChildren<tr::ui::Image>(true), style.okButtonSprite);
  SetSprite(checkmarkImage.Get(), style.checkmarkSprite);
}

void PolicyWindow::ContentEnabled(bool on) {
  SetShown(headerText, on);
  SetShown(mainText, on);
  SetShown(agreeText, on);
  SetShown(okText, on);
  SetShown(scrollbarBackImage, on);
  SetShown(agreeButton, on);
  SetShown(okButton, on);
  SetShown(checkmarkImage, on);
}

}  // namespace tenring
