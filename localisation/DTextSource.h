#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "localisation/Key.h"
#include "localisation/SystemLanguage.h"
#include "platform/core/Component.h"

namespace tenring {

// A keyed text table read from an XML text resource (see TextTable), one language column of it:
// the player's system language when runtimeLanguageDefinition, else `language`. Loads on first
// use and stays loaded. A resource "Name" is the file localisation/Name.xml under the assets.
class DTextSource : public tr::Component {
 public:
  static constexpr const char* DEFAULT_LANGUAGE_CODE = "EN";
  static constexpr const char* MISSING_KEY = "Не найден ключ локализации: ";
  static constexpr const char* UNKNOWN_LANGUAGE =
      "Язык сменён на неизвестый, будет использован язык по умолчанию.";

  std::string resource;
  bool runtimeLanguageDefinition = true;
  std::string language;

  std::unordered_map<Key, std::string, Key::EqualityComparer, Key::EqualityComparer> dictionary;
  std::vector<std::string> extraKeys;
  std::vector<std::string> languageCodes;
  bool inited = false;

  void Fields(tr::FieldVisitor& f) override {
    f("resource", resource);
    f("runtimeLanguageDefinition", runtimeLanguageDefinition);
    f("language", language);
  }

  // The code of a system language: EN, RU, CN (simplified Chinese) or JP; "" for the others.
  static std::string CodeOf(SystemLanguage language);
  static std::string ResourcePath(const std::string& resource) { return "localisation/" + resource + ".xml"; }

  // Loads the table unless loaded. A resource that cannot be read or parsed logs one line naming
  // it and leaves an empty table: every look-up then misses.
  void Init();
  // The text of key (followed by moreKeys, for a table with extra key columns); the empty text
  // and an error line when the table has no such key.
  std::string GetLocalText(const std::string& key, const std::vector<std::string>& moreKeys = {});
  // Reads the table again in another column; an unknown code falls back to EN, with a line. Lasting
  // only while runtimeLanguageDefinition is false (else every load asks the system again).
  void ChangeLanguage(const std::string& other);
};

}  // namespace tenring
