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
  static constexpr const char* BUTTON_LASER_EDIT = "laser_edit";
  static constexpr const char* BUTTON_LASER_FIRE = "laser_fire";
  static constexpr const char* BUTTON_LIGHT_EDIT = "light_edit";
  static constexpr const char* BUTTON_LIGHT_FIRE = "light_fire";
  static constexpr const char* BUTTON_BACK = "back_gamemode";
  static constexpr const char* BUTTON_SHOW_MAIN = "show_main";
  static constexpr const char* BUTTON_HIDE_MAIN = "hide_main";
  static constexpr const char* BUTTON_SHOW_WEAPONS = "show_weapons";
  static constexpr const char* BUTTON_HIDE_WEAPONS = "hide_weapons";
  static constexpr const char* BUTTON_SHOW_EDIT = "show_edit";
  static constexpr const char* BUTTON_HIDE_EDIT = "hide_edit";
  static constexpr const char* BUTTON_SHOW_CAMO = "show_camo";
  static constexpr const char* BUTTON_HIDE_CAMO = "hide_camo";
  static constexpr const char* BUTTON_MODE_FIRE = "mode_fire";
  static constexpr const char* BUTTON_MODE_EDIT = "mode_edit";
  static constexpr const char* BUTTON_ADS = "ads_game";
  // Lock buttons (VButtonLock::nameObject) of the pads, by item id.
  static constexpr const char* LOCK_CHOOSE = "choose";
  static constexpr const char* LOCK_RANGE = "range";
  static constexpr const char* LOCK_PART = "part";
  static constexpr const char* LOCK_CAMO = "camo";

  // Panels (VUIAnimator::nameAnimator): shown with state 1, hidden with 0.
  static constexpr const char* PANEL_MAIN_SHOP = "main_shop";
  static constexpr const char* PANEL_WEAPONS = "weapons";
  static constexpr const char* PANEL_PARTS = "parts";
  static constexpr const char* PANEL_CAMO = "camo";
  static constexpr const char* PANEL_RANGE_SELECT = "range_select";

  // Objects tagged with the marks that shots leave.
  static constexpr const char* TAG_DECAL = "decal";

  // Value texts (VTextValue::nameText): cartridges of the practice magazine and of the weapon.
  static constexpr const char* TEXT_AMMO_EDIT = "ammo_edit";
  static constexpr const char* TEXT_AMMO_FIRE = "ammo_fire";
  static constexpr const char* TEXT_COIN = "coin";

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
  static constexpr const char* CLIP_MOUNT = "atch_mount_01";
  static constexpr const char* CLIP_UNMOUNT = "atch_mount_02";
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
