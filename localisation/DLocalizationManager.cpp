/*
 * Finds or builds the one shared text source.
 */
#include "localisation/DLocalizationManager.h"

#include "platform/core/Engine.h"
#include "platform/core/SingletonLookup.h"

namespace tenring {

DLocalizationManager* DLocalizationManager::Instance() {
  if (auto* found = tr::FindInstance(instance)) return found;
  tr::Object* holder = tr::CreateObject(AUTO_OBJECT_NAME);
  tr::KeepAcrossLoads(holder);
  auto* made = holder->AddComponent<DLocalizationManager>();
  // Init reads both fields and does nothing once the table is loaded, so they must be set before
  // it is called.
  made->resource = RESOURCE;
  made->runtimeLanguageDefinition = true;
  made->Init();
  instance = made->SelfAs<DLocalizationManager>();
  return made;
}

}  // namespace tenring
