#pragma once
#include <string>

namespace tenring {

// Where the consent screen takes its texts and the player's language from. The shared text source
// lives in a folder of its own; start-up points these hooks at it. Until then the screen uses its
// own short table and the language of the LANG environment variable.
struct PolicyTexts {
  // The text for key ("agree", "button_ok", "no_connection", "try_again") in the current language.
  static inline std::string (*getLocalText)(const std::string& key) = nullptr;
  // The current language code as the account lists use it ("EN", "RU", "ZH").
  static inline std::string (*currentLanguage)() = nullptr;

  static std::string GetLocalText(const std::string& key);
  static std::string CurrentLanguage();
};

}  // namespace tenring
