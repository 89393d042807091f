#include "shell/ShellComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "shell/GameScenesController.h"
#include "shell/MainLoadingUnit.h"
#include "shell/SceneActivator.h"
#include "shell/UniquePersistentObject.h"

namespace tenring {

void RegisterShellComponents() {
  tr::ComponentRegistry::Register<GameScenesController>("GameScenesController");
  tr::ComponentRegistry::Register<SceneActivator>("SceneActivator");
  tr::ComponentRegistry::Register<UniquePersistentObject>("UniquePersistentObject");
  tr::ComponentRegistry::Register<MainLoadingUnit>("MainLoadingUnit");
}

}  // namespace tenring
