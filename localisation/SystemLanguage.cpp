/*
 * Works out the player's language from an override or the environment. Current picks the source
 * and passes a locale name to FromLocale, which reduces it to lower-case parts split by '_' and
 * judges the first part, then the others for Chinese.
 */
#include "localisation/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace tenring {

SystemLanguage SystemLanguages::FromLocale(std::string_view locale) {
  // Drop the codeset and the modifier; compare case-insensitively with '-' as '_'.
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::string s;
  // The cast to unsigned char matters, since tolower is undefined for negative values.
  for (char c : locale) s += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string lang = s.substr(0, s.find('_'));
  if (lang.empty() || lang == "c" || lang == "posix" || lang == "en") return SystemLanguage::English;
  if (lang == "ru") return SystemLanguage::Russian;
  if (lang == "ja") return SystemLanguage::Japanese;
  if (lang != "zh") return SystemLanguage::Other;
  bool simplified = false;
  // at stands on the '_' before a part. "zh-Hans-CN" has become "zh_hans_cn", giving "hans" and
  // then "cn".
  for (std::size_t at = s.find('_'); at != std::string::npos;) {
    const std::size_t next = s.find('_', at + 1);
    const std::string part = s.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    // Hant wins over a region wherever it stands, so "zh_Hant_CN" is traditional.
    if (part == "hant") return SystemLanguage::ChineseTraditional;
    simplified = simplified || part == "cn" || part == "sg" || part == "hans";
    at = next;
  }
  return simplified ? SystemLanguage::ChineseSimplified : SystemLanguage::ChineseTraditional;
}

SystemLanguage SystemLanguages::Current() {
  if (override) return *override;
  // A variable that is set but empty is skipped; the first non-empty one decides, even if it maps
  // to Other.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return FromLocale(value);
  return SystemLanguage::English;
}

std::optional<SystemLanguage> SystemLanguages::FromFlag(std::string_view flag) {
  if (flag == "en") return SystemLanguage::English;
  if (flag == "ru") return SystemLanguage::Russian;
  if (flag == "zh") return SystemLanguage::ChineseSimplified;
  return std::nullopt;
}

}  // namespace tenring
