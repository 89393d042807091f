/*
 * Ties the localisation component classes to the names they are registered under.
 * LanguageController has only static members and is not a component, so it has no entry here.
 */
#include "localisation/LocalisationComponents.h"

#include "localisation/DLocalizationManager.h"
#include "localisation/DLocalizeMe.h"
#include "localisation/LocalizeText.h"
#include "platform/core/ComponentRegistry.h"

namespace tenring {

void RegisterLocalisationComponents() {
  tr::ComponentRegistry::Register<DTextSource>("DTextSource");
  tr::ComponentRegistry::Register<DLocalizationManager>("DLocalizationManager");
  tr::ComponentRegistry::Register<DLocalizeMe>("DLocalizeMe");
  tr::ComponentRegistry::Register<LocalizeText>("LocalizeText");
}

}  // namespace tenring
