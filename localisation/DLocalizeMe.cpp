/*
 * Looks a code up in a text source and writes the result into the text widget on the same object.
 */
#include "localisation/DLocalizeMe.h"

#include "localisation/DLocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace tenring {

std::string DLocalizeMe::AuthoringError() const {
  if (code.empty()) return "DLocalizeMe on '" + object().name() + "' has no code";
  return {};
}

void DLocalizeMe::Apply() {
  auto* text = GetComponent<tr::ui::Text>();
  if (!text) {
    tr::LogWarning("DLocalizeMe on '" + object().name() + "' has no text widget beside it");
    return;
  }
  DTextSource* source = textSource ? textSource.Get() : DLocalizationManager::Instance();
  // A code the table lacks yields the empty text, so the authored text is replaced even then.
  text->text = source->GetLocalText(code);
}

}  // namespace tenring
