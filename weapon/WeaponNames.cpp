#include "weapon/WeaponNames.h"

#include "platform/anim/Animator.h"
#include "progress/Setting.h"
#include "progress/VButton.h"
#include "progress/VTextValue.h"
#include "range/VSound.h"
#include "ui/VAnimatorEvent.h"
#include "ui/VStateAnimator.h"

namespace tenring {

std::string WeaponNames::ShotClip(int weaponIndex) {
  return "wp_0" + std::to_string(weaponIndex + 1) + "_shot";
}

tr::RequiredNames::Needs WeaponNames::GameModeNeeds() {
  tr::RequiredNames::Needs needs;
  auto want = [&](const char* kind, std::initializer_list<std::string> names) {
    for (const std::string& name : names) needs.push_back({kind, name});
  };
  want(VButton::NAME_KIND, {BUTTON_SHOT, BUTTON_RELOAD_EDIT, BUTTON_RELOAD_FIRE});
  want(VTextValue::NAME_KIND, {TEXT_AMMO_EDIT, TEXT_AMMO_FIRE});
  want(VStateAnimator::NAME_KIND, {ANIMATOR_HAMMER, ANIMATOR_TRIGGER});
  want(tr::Animator::TRIGGER_NAME_KIND, {TRIGGER_SHOT, TRIGGER_RELOAD});
  want(VAnimatorEvent::NAME_KIND,
       {EVENT_SHELL, EVENT_MAGAZINE, EVENT_HAMMER, EVENT_RELOAD, EVENT_MAGOUT, EVENT_MAGIN, EVENT_SLIDER});
  want(VSound::NAME_KIND, {CLIP_AMBIENCE, CLIP_EMPTY, CLIP_BUY});
  for (const char* kind : {KIND_PISTOL, KIND_SMG, KIND_RIFLE})
    for (const char* step : {CLIP_SILENCER, CLIP_MAGOUT, CLIP_MAGIN, CLIP_SLIDER})
      want(VSound::NAME_KIND, {std::string(kind) + step});
  for (int i = 0; i < Setting::WEAPON_COUNT; ++i) want(VSound::NAME_KIND, {ShotClip(i)});
  return needs;
}

}  // namespace tenring
