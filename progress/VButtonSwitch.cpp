/*
 * Binds a button to one stored flag in both directions: a click only flips the flag, and the
 * flag's subscription does the redrawing. Switches of the same type therefore stay in step, and
 * the camera and light switches follow each other's changes. Both links last from OnEnable to
 * OnDisable.
 */
#include "progress/VButtonSwitch.h"

#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "progress/VPreferences.h"
#include "range/VSound.h"

namespace tenring {

tr::rx::ReactiveValue<bool>* VButtonSwitch::Flag() const {
  switch (type) {
    case ButtonType::sound:
      return &VPreferences::soundEnabled();
    case ButtonType::camera:
      return &VPreferences::cameraEnabled();
    case ButtonType::vibro:
      return &VPreferences::vibrationEnabled();
    case ButtonType::light:
      return &VPreferences::lightEnabled();
  }
  return nullptr;
}

void VButtonSwitch::OnEnable() {
  tr::rx::ReactiveValue<bool>* flag = Flag();
  if (!flag) return;
  if (!btn)
    if (auto* own = GetComponent<tr::ui::Button>()) btn = own->SelfAs<tr::ui::Button>();
  if (auto* b = btn.Get())
    clickConnection = b->onClick.Connect([flag] {
      VSound::Click();
      *flag = !flag->Value();
    });
  flag->Subscribe([this](bool on) { Redraw(on); }).AddTo(dis);
}

void VButtonSwitch::OnDisable() {
  dis.Clear();
  clickConnection.Disconnect();
}

void VButtonSwitch::Redraw(bool on) {
  tr::ui::Button* b = btn.Get();
  tr::ui::Image* img = b ? b->image() : nullptr;
  // The image the button itself refers to comes first; one on the button's own object stands in
  // when there is none.
  if (!img && b) img = b->GetComponent<tr::ui::Image>();
  if (!img) return;
  // One sprite can't show two states, so a shorter list falls back to white or half grey.
  if (spriteList.size() > 1)
    img->sprite = spriteList[on ? 1 : 0];
  else
    img->color = on ? tr::Color(1.f, 1.f, 1.f, 1.f) : tr::Color(0.5f, 0.5f, 0.5f, 1.f);
}

}  // namespace tenring
