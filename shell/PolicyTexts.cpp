#include "shell/PolicyTexts.h"

#include "localisation/DLocalizationManager.h"
#include "localisation/SystemLanguage.h"

namespace tenring {

std::string PolicyTexts::CurrentLanguage() {
  if (currentLanguage) return currentLanguage();
  switch (SystemLanguages::Current()) {
    case SystemLanguage::Russian:
      return "RU";
    case SystemLanguage::ChineseSimplified:
      return "ZH";
    default:
      return "EN";
  }
}

std::string PolicyTexts::GetLocalText(const std::string& key) {
  if (getLocalText) return getLocalText(key);
  auto* texts = DLocalizationManager::Instance();
  return texts ? texts->GetLocalText(key) : key;
}

}  // namespace tenring
