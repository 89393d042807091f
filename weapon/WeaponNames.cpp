/*
 * Composes the clip names that follow a pattern and gathers what a GameMode needs as pairs of kind
 * and name. Fixed names come from the header's constants and shot clips from ShotClip, so changing
 * a spelling there changes the requirement with it. Nothing is looked up here.
 */
#include "weapon/WeaponNames.h"

#include "platform/anim/Animator.h"
#include "progress/Setting.h"
#include "progress/VButton.h"
#include "progress/VTextValue.h"
#include "range/VSound.h"
#include "ui/VAnimatorEvent.h"
#include "ui/VStateAnimator.h"
#include "ui/VUIAnimator.h"

namespace tenring {

std::string WeaponNames::ShotClip(int weaponIndex) {
  // The 0 is literal, not padding: index 7 gives "wp_08_shot", but index 9 would give
  // "wp_010_shot".
  return "wp_0" + std::to_string(weaponIndex + 1) + "_shot";
}

tr::RequiredNames::Needs WeaponNames::GameModeNeeds() {
  tr::RequiredNames::Needs needs;
  // Each name is copied into needs, so the temporary strings of a call may end with it.
  auto want = [&](const char* kind, std::initializer_list<std::string> names) {
    for (const std::string& name : names) needs.push_back({kind, name});
  };
  want(VButton::NAME_KIND,
       {BUTTON_SHOT,         BUTTON_RELOAD_EDIT,  BUTTON_RELOAD_FIRE, BUTTON_LASER_EDIT, BUTTON_LASER_FIRE,
        BUTTON_LIGHT_EDIT,   BUTTON_LIGHT_FIRE,   BUTTON_BACK,        BUTTON_SHOW_MAIN,  BUTTON_HIDE_MAIN,
        BUTTON_SHOW_WEAPONS, BUTTON_HIDE_WEAPONS, BUTTON_SHOW_EDIT,   BUTTON_HIDE_EDIT,  BUTTON_SHOW_CAMO,
        BUTTON_HIDE_CAMO,    BUTTON_MODE_FIRE,    BUTTON_MODE_EDIT,   BUTTON_ADS,        LOCK_CHOOSE,
        LOCK_RANGE,          LOCK_PART,           LOCK_CAMO});
  want(VUIAnimator::NAME_KIND, {PANEL_MAIN_SHOP, PANEL_WEAPONS, PANEL_PARTS, PANEL_CAMO, PANEL_RANGE_SELECT});
  want(VTextValue::NAME_KIND, {TEXT_AMMO_EDIT, TEXT_AMMO_FIRE, TEXT_COIN});
  want(VStateAnimator::NAME_KIND, {ANIMATOR_HAMMER, ANIMATOR_TRIGGER});
  want(tr::Animator::TRIGGER_NAME_KIND, {TRIGGER_SHOT, TRIGGER_RELOAD});
  want(VAnimatorEvent::NAME_KIND,
       {EVENT_SHELL, EVENT_MAGAZINE, EVENT_HAMMER, EVENT_RELOAD, EVENT_MAGOUT, EVENT_MAGIN, EVENT_SLIDER});
  want(VSound::NAME_KIND, {CLIP_AMBIENCE, CLIP_EMPTY, CLIP_BUY, CLIP_CHOOSE, CLIP_MOUNT, CLIP_UNMOUNT});
  // Three kinds times four steps add 12 names, from "pist_silencer" to "rif_slider".
  for (const char* kind : {KIND_PISTOL, KIND_SMG, KIND_RIFLE})
    for (const char* step : {CLIP_SILENCER, CLIP_MAGOUT, CLIP_MAGIN, CLIP_SLIDER})
      want(VSound::NAME_KIND, {std::string(kind) + step});
  // Raising WEAPON_COUNT by one makes one more shot clip required.
  for (int i = 0; i < Setting::WEAPON_COUNT; ++i) want(VSound::NAME_KIND, {ShotClip(i)});
  return needs;
}

}  // namespace tenring
