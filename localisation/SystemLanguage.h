#pragma once
#include <optional>
#include <string_view>

namespace tenring {

// The player's language as the desktop states it.
enum class SystemLanguage { English, Russian, ChineseSimplified, ChineseTraditional, Japanese, Other };

class SystemLanguages {
 public:
  // A POSIX locale name ("ru_RU.UTF-8", "zh_CN", "zh-Hans", "ja_JP@x", "C"): ru* is Russian, ja*
  // Japanese, zh with CN, SG or Hans simplified Chinese, any other zh traditional, en* and the
  // empty, "C" and "POSIX" locales English, anything else Other.
  static SystemLanguage FromLocale(std::string_view locale);
  // The --lang override when set, else the first non-empty of LC_ALL, LC_MESSAGES and LANG.
  static SystemLanguage Current();
  static void SetOverride(std::optional<SystemLanguage> language) { override = language; }
  // "en", "ru" and "zh" (simplified Chinese), as the command line takes them.
  static std::optional<SystemLanguage> FromFlag(std::string_view flag);

 private:
  static inline std::optional<SystemLanguage> override;
};

}  // namespace tenring
