#include "shell/MainLoadingUnit.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SingletonLookup.h"

namespace tenring {

MainLoadingUnit* MainLoadingUnit::Instance() {
  static tr::Ref<MainLoadingUnit> cache;
  return tr::FindInstance(cache);
}

void MainLoadingUnit::LoadMain() {
  tr::Engine& engine = tr::Engine::Get();
  const int count = static_cast<int>(engine.BuildList().size());
  if (sceneIndexMain >= 0 && sceneIndexMain < count) {
    engine.LoadScene(sceneIndexMain);
    return;
  }
  tr::LogInfo("MainLoadingUnit: no menu scene to go back to; closing the game");
  engine.Quit();
}

}  // namespace tenring
