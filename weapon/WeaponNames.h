#pragma once
#include <string>

#include "platform/core/RequiredNames.h"

namespace tenring {

// Every name the weapon code looks up in content, written once. A scene with a GameMode must
// carry them; the scene check at load (GameModeNeeds) says which one is missing.
struct WeaponNames {
  // Buttons (VButton::nameObject), id 0.
  static constexpr const char* BUTTON_SHOT = "shot";
  static constexpr const char* BUTTON_RELOAD_EDIT = "reload_edit";
  static constexpr const char* BUTTON_RELOAD_FIRE = "reload_fire";

  // Value texts (VTextValue::nameText): cartridges of the practice magazine and of the weapon.
  static constexpr const char* TEXT_AMMO_EDIT = "ammo_edit";
  static constexpr const char* TEXT_AMMO_FIRE = "ammo_fire";

  // State animators (VStateAnimator::nameObj) of the workbench's weapon.
  static constexpr const char* ANIMATOR_HAMMER = "hammer";
  static constexpr const char* ANIMATOR_TRIGGER = "trigger";

  // Triggers of the weapon's and the hands' animator controllers.
  static constexpr const char* TRIGGER_SHOT = "isShot";
  static constexpr const char* TRIGGER_RELOAD = "isReload";

  // Events the weapon clips send (VAnimatorEvent): the shot clip's shell, the reload's steps.
  static constexpr const char* EVENT_SHELL = "shell";
  static constexpr const char* EVENT_MAGAZINE = "magazine";
  static constexpr const char* EVENT_HAMMER = "hammer";
  static constexpr const char* EVENT_RELOAD = "reload";
  static constexpr const char* EVENT_MAGOUT = "magout";
  static constexpr const char* EVENT_MAGIN = "magin";
  static constexpr const char* EVENT_SLIDER = "slider";

  // Sound clips (VSound, under sound/).
  static constexpr const char* CLIP_AMBIENCE = "fon";
  static constexpr const char* CLIP_EMPTY = "atch_mag_empty";
  static constexpr const char* CLIP_BUY = "but_buy";
  static constexpr const char* CLIP_CHOOSE = "choose";
  // A weapon kind's clips are its prefix followed by a step: "pist_magout", "rif_silencer".
  static constexpr const char* KIND_PISTOL = "pist";
  static constexpr const char* KIND_SMG = "smg";
  static constexpr const char* KIND_RIFLE = "rif";
  static constexpr const char* CLIP_SILENCER = "_silencer";
  static constexpr const char* CLIP_MAGOUT = "_magout";
  static constexpr const char* CLIP_MAGIN = "_magin";
  static constexpr const char* CLIP_SLIDER = "_slider";
  // The shot of weapon index 0 to 7: "wp_01_shot" to "wp_08_shot".
  static std::string ShotClip(int weaponIndex);

  // Models inside the shell template, one per cartridge kind.
  static constexpr const char* SHELL_HANDGUN = "shell_handgun_2";
  static constexpr const char* SHELL_RIFLE = "shell_rifle_2";

  // What a GameMode wants of the loaded scenes: every name above but the shell models (they live
  // in a template, not in a scene).
  static tr::RequiredNames::Needs GameModeNeeds();
};

}  // namespace tenring
