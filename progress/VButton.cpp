/*
 * Turns pointer clicks and Button clicks into either a step of the state or a publication on the
 * shared click stream. The first image lookup decides the route: with an image, OnPointerClick
 * feeds OnButtonClick and ShowState draws the state; without one, the Button's onClick does the
 * feeding and nothing is drawn. Both subscriptions last from OnEnable to OnDisable.
 */
#include "progress/VButton.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "range/VSound.h"
#include "ui/VUIAnimator.h"

namespace tenring {

VButton* VButton::GetButton(std::string_view nameObject, int id) {
  // Destroyed buttons leave empty references behind; dropping them first keeps the loop below from
  // dereferencing one.
  std::erase_if(listObject, [](const tr::Ref<VButton>& b) { return !b; });
  for (const auto& cached : listObject)
    if (cached->nameObject == nameObject && cached->id == id) return cached.Get();
  for (auto* button : VButton::Loaded()) {
    if (button->nameObject != nameObject || button->id != id) continue;
    listObject.push_back(button->SelfAs<VButton>());
    return button;
  }
  tr::LogError("Кнопки с именем <b>" + std::string(nameObject) + ">/b> не существует");
  return nullptr;
}

tr::ui::Image* VButton::image() {
  if (!imageLooked) {
    // Set before the search, so an object without an image is searched only once. startColor is
    // taken here, before ShowState can tint the image.
    imageLooked = true;
    if (auto* img = GetComponent<tr::ui::Image>()) {
      m_image = img->SelfAs<tr::ui::Image>();
      startColor = img->color;
    }
  }
  return m_image.Get();
}

void VButton::NextState() {
  // With 3 sprites the states run 0, 1, 2, 0. With none, 0 still goes to 1 because state 0 is
  // exempt from the wrap, then 2 >= 0 wraps back to 0.
  const int next = state.Value() + 1;
  if (next >= static_cast<int>(sprites.size()) && state.Value() != 0)
    state = 0;
  else
    state = next;
}

void VButton::OnEnable() {
  if (!image()) {
    if (!btn)
      if (auto* own = GetComponent<tr::ui::Button>()) btn = own->SelfAs<tr::ui::Button>();
    if (auto* b = btn.Get()) btnConnection = b->onClick.Connect([this] { OnButtonClick(); });
    return;
  }
  state.Subscribe([this](int x) { ShowState(x); }).AddTo(dis);
}

void VButton::OnDisable() {
  dis.Clear();
  btnConnection.Disconnect();
}

void VButton::ShowState(int x) {
  tr::ui::Image* img = image();
  if (!img) return;
  if (x >= 0 && x < static_cast<int>(sprites.size())) {
    img->sprite = sprites[static_cast<size_t>(x)];
    return;
  }
  // A panel animator owns the colour of its image.
  if (GetComponent<VUIAnimator>()) return;
  // Scaled from startColor, not from the current colour, so tints don't build up: a red of 0.4
  // stays 0.4 in state 0 and becomes 0.8 in state 1.
  const float k = static_cast<float>(x + 1);
  img->color = tr::Color(startColor.r * k, startColor.g * k, startColor.b * k, 1.f);
}

void VButton::OnPointerClick(const tr::ui::PointerEventData& e) {
  // Image buttons only: a button without an image hears its Button instead.
  if (e.button != tr::ui::InputButton::Left || !image()) return;
  OnButtonClick();
}

void VButton::PlayStateSound() {
  const int x = state.Value();
  if (x < 0 || x >= static_cast<int>(soundNames.size())) return;
  const std::string& sound = soundNames[static_cast<size_t>(x)];
  if (sound == SOUND_SILENT) return;
  VSound::Play(sound.empty() ? VSound::TAP_CLIP_NAME : sound, false, true, true, 1.f);
}

void VButton::OnButtonClick() {
  // Comes before NextState, so the sound belongs to the state being left.
  PlayStateSound();
  if (image() && isAutoChangeState) {
    NextState();
    return;
  }
  clicks.OnNext(this);
}

void VButton::Fields(tr::FieldVisitor& f) {
  f("nameObject", nameObject);
  f("id", id);
  f("isAutoChangeState", isAutoChangeState);
  f("soundNames", soundNames);
  f("sprites", sprites);
  f("btn", btn);
}

}  // namespace tenring
