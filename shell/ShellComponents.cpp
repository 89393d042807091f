/*
 * Enters the shell's asset and component classes in the platform's registries under string names
 * and installs two hooks that are not components. The hooks are the back key and the function
 * through which the quest panel obtains its stream of range changes. That function is only stored
 * here and runs later, when the quest view calls it.
 */
#include "shell/ShellComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/RequiredNames.h"
#include "platform/res/DataAsset.h"
#include "platform/rx/Subject.h"
#include "quests/QuestView.h"
#include "shell/AccountBase.h"
#include "shell/BackKey.h"
#include "shell/DocLoader.h"
#include "shell/ErrorView.h"
#include "shell/EscapeBehaviour.h"
#include "shell/Game.h"
#include "shell/GameScenesController.h"
#include "shell/HypertextContainer.h"
#include "shell/MainLoadingUnit.h"
#include "shell/MenuNames.h"
#include "shell/PolicyManager.h"
#include "shell/PolicyTextCache.h"
#include "shell/PolicyView.h"
#include "shell/PolicyViewStyle.h"
#include "shell/PolicyWindow.h"
#include "shell/SceneActivator.h"
#include "shell/UniquePersistentObject.h"

namespace tenring {

void RegisterShellComponents() {
  // Asset classes go to the asset cache, component classes to the component registry. The string
  // is the name that gets registered, so renaming a C++ class does not by itself change it.
  tr::AssetCache::Register<PolicyTextCache>("PolicyTextCache");
  tr::AssetCache::Register<PolicyViewStyle>("PolicyViewStyle");
  tr::AssetCache::Register<AccountBase>("AccountBase");
  tr::ComponentRegistry::Register<DocLoader>("DocLoader");
  tr::ComponentRegistry::Register<HypertextContainer>("HypertextContainer");
  tr::ComponentRegistry::Register<PolicyWindow>("PolicyWindow");
  tr::ComponentRegistry::Register<PolicyView>("PolicyView");
  tr::ComponentRegistry::Register<PolicyManager>("PolicyManager");
  // The back key and the error panel.
  tr::ComponentRegistry::Register<EscapeBehaviour>("EscapeBehaviour");
  tr::ComponentRegistry::Register<ErrorView>("ErrorView");
  BackKey::Install();
  // The quest panel follows the range the scene controller activates; without a controller, nothing.
  QuestView::activateLocationSource = []() -> tr::rx::Observable<int> {
    // The controller is looked up on each call, not once at registration, so one created later is
    // still found.
    if (GameScenesController* scenes = GameScenesController::Instance()) return scenes->OnActivateLocation();
    // Static, so the subject outlives the call that hands out its observable. Nothing else can
    // reach it, so it never emits.
    static tr::rx::Subject<int> none;
    return none.AsObservable();
  };
  tr::ComponentRegistry::Register<GameScenesController>("GameScenesController");
  tr::ComponentRegistry::Register<SceneActivator>("SceneActivator");
  tr::ComponentRegistry::Register<UniquePersistentObject>("UniquePersistentObject");
  tr::ComponentRegistry::Register<MainLoadingUnit>("MainLoadingUnit");
  tr::ComponentRegistry::Register<LoadScreen>("LoadScreen");
  tr::ComponentRegistry::Register<Game>("Game");
  tr::ComponentRegistry::Register<GameOver>("GameOver");
  tr::RequiredNames::Declare<Game>(MenuNames::GameNeeds());
}

}  // namespace tenring
