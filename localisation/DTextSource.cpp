/*
 * Loads one language column of a table into a dictionary and answers look-ups from it. Look-ups
 * call Init themselves, and the inited flag makes later calls return at once; ChangeLanguage
 * clears that flag to force a fresh read.
 */
#include "localisation/DTextSource.h"

#include <algorithm>

#include "localisation/TextTable.h"
#include "platform/core/Log.h"
#include "platform/res/Assets.h"

namespace tenring {

std::string DTextSource::CodeOf(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::English:
      return "EN";
    case SystemLanguage::Russian:
      return "RU";
    case SystemLanguage::ChineseSimplified:
      return "CN";
    case SystemLanguage::Japanese:
      return "JP";
    default:
      return "";
  }
}

void DTextSource::Init() {
  if (inited) return;
  if (runtimeLanguageDefinition) {
    language = CodeOf(SystemLanguages::Current());
    // Traditional Chinese and Other have no code, so they end up as EN.
    if (language.empty()) language = DEFAULT_LANGUAGE_CODE;
  }
  const std::string path = ResourcePath(resource);
  auto text = tr::Assets::ReadText(path);
  // A failed read is parsed as empty text, so the members are still replaced and inited is still
  // set; look-ups then do not retry the file.
  TextTable table =
      TextTable::Parse(text ? std::string_view(*text.value) : std::string_view(), language, path);
  if (!text) {
    tr::LogError("Localisation table '" + path + "' cannot be read (" + text.error +
                 "); its texts are empty");
  } else {
    for (const std::string& line : table.errors) tr::LogError(line);
  }
  dictionary = std::move(table.dictionary);
  extraKeys = std::move(table.extraKeys);
  languageCodes = std::move(table.languageCodes);
  language = std::move(table.language);
  inited = true;
}

std::string DTextSource::GetLocalText(const std::string& key, const std::vector<std::string>& moreKeys) {
  Init();
  // Key "a" with moreKeys {"b"} looks up the list a, b, where order counts; a miss is logged as
  // "[a], b".
  Key k{key};
  k._allKeys.insert(k._allKeys.end(), moreKeys.begin(), moreKeys.end());
  if (auto it = dictionary.find(k); it != dictionary.end()) return it->second;
  tr::LogError(MISSING_KEY + k.ToString());
  return {};
}

void DTextSource::ChangeLanguage(const std::string& other) {
  if (std::find(languageCodes.begin(), languageCodes.end(), other) == languageCodes.end())
    tr::LogWarning(UNKNOWN_LANGUAGE);
  language = other;
  inited = false;
  Init();
}

}  // namespace tenring
