/*
 * Gathers the strings by which menu code finds its buttons, groups, locks and clips as
 * compile-time constants, and declares one function that returns a RequiredNames::Needs value.
 */
#pragma once
#include "platform/core/RequiredNames.h"

namespace tenring {

// What the menu's screens look up in content.
struct MenuNames {
  static constexpr const char* BUTTON_PLAY = "play";
  static constexpr const char* BUTTON_MORE = "more";
  static constexpr const char* BUTTON_POLICY = "policy";
  static constexpr const char* BUTTON_BACK_CHOOSE = "back_choose";
  static constexpr const char* BUTTON_BACK_PLAY = "back_play";
  static constexpr const char* BUTTON_SETTINGS = "menu_settings";
  static constexpr const char* BUTTON_ADS = "menu_ads";
  static constexpr const char* BUTTON_DELETE = "delete_progress";
  static constexpr const char* BUTTON_DELETE_YES = "delete_yes";
  static constexpr const char* BUTTON_DELETE_NO = "delete_no";
  // LOCK_CHOOSE, GROUP_CHOOSE and CLIP_CHOOSE hold the same text but are separate constants, so
  // renaming one of these entries in content means changing only its own constant.
  static constexpr const char* LOCK_CHOOSE = "choose";
  static constexpr const char* OBJECT_CHEAT = "cheatBtn";
  static constexpr const char* GROUP_START = "start";
  static constexpr const char* GROUP_CHOOSE = "choose";
  static constexpr const char* CLIP_CHOOSE = "choose";
  static constexpr const char* CLIP_BACK = "back";
  static constexpr const char* CLIP_BUY = "but_buy";

  static tr::RequiredNames::Needs GameNeeds();
};

}  // namespace tenring
