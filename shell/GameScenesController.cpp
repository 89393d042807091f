/*
 * Switches the active scene among scenes that are already loaded, and loads none itself. OnCreate
 * turns scene names into build indices; ActivateLocation and ActivateShop then both go through
 * Activate, which changes nothing unless the target is loaded. Only a location change is announced
 * to subscribers.
 */
#include "shell/GameScenesController.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SingletonLookup.h"
#include "shell/BuildIndex.h"

namespace tenring {

GameScenesController* GameScenesController::Instance() {
  static tr::Ref<GameScenesController> cache;
  return tr::FindInstance(cache);
}

void GameScenesController::OnCreate() {
  std::string error;
  // All the names share one error string, so failures are logged together after both lookups.
  ResolveBuildIndex("GameScenesController", shopScene, shopSceneIndex, error);
  ResolveBuildIndices("GameScenesController", locationScenes, locationScenesIndices, error);
  if (!error.empty()) tr::LogError(error);
}

void GameScenesController::ActivateLocation(int idRange) {
  StartRoutine(WaitActivateLocationCallback(idRange));
}

tr::Routine GameScenesController::WaitActivateLocationCallback(int idRange) {
  co_await tr::NextFrame{};
  co_await tr::NextFrame{};
  // The range id is used directly as an index: with three locations, 0 to 2 are valid, and 3 or -1
  // leaves the active scene alone.
  if (idRange < 0 || idRange >= static_cast<int>(locationScenesIndices.size())) {
    tr::LogWarning("GameScenesController: no location scene for range " + std::to_string(idRange) +
                   "; the shop stays active");
    co_return;
  }
  const std::string what = "location scene of range " + std::to_string(idRange);
  // Subscribers hear of a range only once its scene really is active.
  if (!Activate(locationScenesIndices[static_cast<size_t>(idRange)], what.c_str())) co_return;
  activated.OnNext(idRange);
}

void GameScenesController::ActivateShop() {
  Activate(shopSceneIndex, "shop scene");
}

bool GameScenesController::Activate(int buildIndex, const char* what) {
  tr::Engine& engine = tr::Engine::Get();
  // A negative index means no scene is set, so the engine is not asked for it.
  tr::Scene* scene = buildIndex >= 0 ? engine.GetSceneByBuildIndex(buildIndex) : nullptr;
  if (!scene || !scene->isLoaded()) {
    tr::LogWarning(std::string("GameScenesController: the ") + what + " (build index " +
                   std::to_string(buildIndex) + ") is not loaded; the active scene stays");
    return false;
  }
  engine.SetActiveScene(scene);
  return true;
}

}  // namespace tenring
