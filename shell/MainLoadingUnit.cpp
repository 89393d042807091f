/*
 * Loads the menu and additive scenes at start-up, and later swaps menu and game scene behind the
 * loading view. OnStart checks the indices and starts _LoadMainAndAdditive; LoadGame and LoadMain
 * pass through Begin into _Switch. The running flag is raised before a routine starts and lowered
 * at its end, and in between it blocks further switches and holds back key presses. OnUpdate keeps
 * the elapsed time and the bar.
 */
#include "shell/MainLoadingUnit.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SingletonLookup.h"
#include "platform/core/Time.h"
#include "platform/tween/EngineTweens.h"
#include "shell/BackKey.h"
#include "shell/BuildIndex.h"
#include "shell/GameScenesController.h"

namespace tenring {

MainLoadingUnit* MainLoadingUnit::Instance() {
  static tr::Ref<MainLoadingUnit> cache;
  return tr::FindInstance(cache);
}

// True when the scene is loaded, no unit is switching and the scene is the active one. The game
// scene counts without being active, because _Switch hands the active place to the shop.
bool MainLoadingUnit::Settled(int buildIndex) {
  tr::Engine& engine = tr::Engine::Get();
  const tr::Scene* scene = engine.GetSceneByBuildIndex(buildIndex);
  if (!scene || !scene->isLoaded()) return false;
  bool game = false;
  for (const MainLoadingUnit* unit : Loaded()) {
    if (unit->running) return false;
    game = game || unit->sceneIndexGame == buildIndex;
  }
  const tr::Scene* active = engine.GetActiveScene();
  return game || (active && active->buildIndex() == buildIndex);
}

void MainLoadingUnit::OnCreate() {
  ResolveBuildIndex("MainLoadingUnit", sceneLoading, sceneIndexLoading, nameError);
  ResolveBuildIndex("MainLoadingUnit", sceneMain, sceneIndexMain, nameError);
  ResolveBuildIndex("MainLoadingUnit", sceneGame, sceneIndexGame, nameError);
  ResolveBuildIndices("MainLoadingUnit", scenesAdditive, sceneIndicesAdditive, nameError);
  // Whichever unit runs a switch, presses wait for it.
  BackKey::SetSwitchRunning([] {
    for (MainLoadingUnit* unit : Loaded())
      if (unit->running) return true;
    return false;
  });
}

// Returns the first problem found, name errors ahead of bad indices, or an empty string. The game
// index is not range-checked here; LoadGame does that itself.
std::string MainLoadingUnit::IndexError() const {
  if (!nameError.empty()) return nameError;
  auto check = [](const char* what, int index) -> std::string {
    if (InBuildList(index)) return {};
    return std::string("MainLoadingUnit: the ") + what + " (build index " + std::to_string(index) +
           ") is not in the build list";
  };
  if (auto e = check("loading scene", sceneIndexLoading); !e.empty()) return e;
  if (auto e = check("menu scene", sceneIndexMain); !e.empty()) return e;
  for (int index : sceneIndicesAdditive)
    if (auto e = check("additive scene", index); !e.empty()) return e;
  return {};
}

void MainLoadingUnit::OnStart() {
  visualOperations.clear();
  timerTemp = 0.f;
  // A unit outside a loading scene (the game scene started on its own) only switches.
  if (sceneIndexLoading < 0 && sceneLoading.empty()) return;
  startFailure.clear();
  if (const std::string error = IndexError(); !error.empty()) {
    // Never a half-loaded game: nothing loads and the run ends.
    tr::LogDetail(error);  // the app ends with it as its one line (startError)
    startFailure = error;
    indicesBad = true;
    tr::Engine::Get().Quit();
    return;
  }
  // Raised before the routine starts, so a LoadGame or LoadMain call in the meantime is refused.
  running = true;
  StartRoutine(_LoadMainAndAdditive());
}

void MainLoadingUnit::OnUpdate() {
  if (isVisualProgress && !visualOperations.empty()) {
    // The bar shows the mean progress, with an empty slot counting as 0: one scene done, one half
    // loaded and one not started give (1 + 0.5 + 0) / 3 = 0.5.
    float sum = 0.f;
    for (const auto& op : visualOperations) sum += op ? op->progress() : 0.f;
    SetBar(sum / static_cast<float>(visualOperations.size()));
  }
  timerTemp += tr::Time::deltaTime();
}

// The tween writes to the bar through a raw pointer and runs apart from the routine, so it is
// stopped here explicitly.
void MainLoadingUnit::OnDestroy() {
  barTween.Kill();
}

void MainLoadingUnit::SetBar(float fill) {
  if (loadProgressImage) loadProgressImage->fillAmount = fill;
}

tr::Routine MainLoadingUnit::_LoadMainAndAdditive() {
  tr::Engine& engine = tr::Engine::Get();
  // Sized for all scenes up front, so those not yet started already weigh on the mean in OnUpdate.
  visualOperations.resize(sceneIndicesAdditive.size());
  if (loadingView) loadingView->SetActive(true);
  SetBar(0.f);
  // The bar fills over what is left of timeLoading, the same span the routine waits out below.
  const float duration = timeLoading - timerTemp;
  if (loadProgressImage && duration > 0.f) {
    tr::ui::Image* bar = loadProgressImage.Get();
    barTween =
        tr::tweens::Float(
            *bar, [bar] { return bar->fillAmount; }, [bar](float v) { bar->fillAmount = v; }, 1.f, duration)
            .SetEase(tr::Ease::Linear);
  } else {
    SetBar(1.f);  // no time left to show: full at once
  }
  for (size_t i = 0; i < sceneIndicesAdditive.size(); ++i) {
    auto op = engine.LoadSceneAsync(sceneIndicesAdditive[i], tr::LoadSceneMode::Additive);
    visualOperations[i] = op;
    // One scene at a time, in list order. A failed one is logged and the rest, with the menu,
    // still load.
    co_await op;
    if (!op->error().empty()) tr::LogError("MainLoadingUnit: " + op->error());
  }
  // timeLoading is a minimum: with 3 s set and 1.2 s spent on the scenes, 1.8 s are waited; after
  // 4 s of loading there is no wait.
  if (const float remaining = timeLoading - timerTemp; remaining > 0.f) co_await tr::WaitSeconds{remaining};
  auto menu = engine.LoadScene(sceneIndexMain, tr::LoadSceneMode::Additive);
  co_await menu;
  // The menu is active before the loading scene goes, so there is always an active scene.
  engine.SetActiveScene(engine.GetSceneByBuildIndex(sceneIndexMain));
  if (tr::Scene* loading = engine.GetSceneByBuildIndex(sceneIndexLoading); loading && loading->isLoaded())
    co_await engine.UnloadSceneAsync(sceneIndexLoading);
  engine.SetActiveScene(engine.GetSceneByBuildIndex(sceneIndexMain));
  barTween.Kill();
  FinishLoading();
  running = false;
}

// Loads the new scene before unloading the old one, so a failed load can still fall back to the
// old scene. The caller must have raised running through Begin.
tr::Routine MainLoadingUnit::_Switch(int load, int unload) {
  tr::Engine& engine = tr::Engine::Get();
  // A single empty slot counts as progress 0, so OnUpdate holds the bar at 0 throughout the
  // switch.
  visualOperations.push_back(nullptr);
  isVisualProgress = true;
  StartLoading();
  // Gives the loading view a frame on screen before the load begins.
  co_await tr::NextFrame{};
  auto op = engine.LoadScene(load, tr::LoadSceneMode::Additive);
  co_await op;
  tr::Scene* next = engine.GetSceneByBuildIndex(load);
  if (!op->error().empty() || !next || !next->isLoaded()) {
    // The old scene stays, playable: better than no scene at all.
    tr::LogError("MainLoadingUnit: cannot load build index " + std::to_string(load) + ": " + op->error());
    FinishLoading();
    // Must be lowered on this path too, or every later switch would be refused and key presses
    // would stay blocked.
    running = false;
    co_return;
  }
  // Done before the shop is tried: if that scene is not loaded, ActivateShop changes nothing and
  // the new scene stays active.
  engine.SetActiveScene(next);
  // The game scene has no scenery of its own: edit mode opens over the shop's workbench, which
  // shows only while its scene is the active one.
  if (load == sceneIndexGame)
    if (GameScenesController* scenes = GameScenesController::Instance()) scenes->ActivateShop();
  if (tr::Scene* old = engine.GetSceneByBuildIndex(unload); old && old->isLoaded())
    co_await engine.UnloadSceneAsync(unload);
  FinishLoading();
  running = false;
}

// On true, running is already raised and the caller has to start the routine that lowers it. After
// bad start-up indices it refuses as well, since the app is already quitting.
bool MainLoadingUnit::Begin(const char* what) {
  if (running) {
    tr::LogInfo(std::string("MainLoadingUnit: ") + what + " ignored: a scene switch is running");
    return false;
  }
  if (indicesBad) return false;
  running = true;
  return true;
}

void MainLoadingUnit::LoadGame() {
  // Tested ahead of Begin, so a missing game scene cannot leave running raised with no routine to
  // lower it.
  if (!InBuildList(sceneIndexGame)) {
    tr::LogError("MainLoadingUnit: no game scene to load (build index " + std::to_string(sceneIndexGame) +
                 ")");
    return;
  }
  if (Begin("LoadGame")) StartRoutine(_Switch(sceneIndexGame, sceneIndexMain));
}

void MainLoadingUnit::LoadMain() {
  if (!InBuildList(sceneIndexMain)) {
    // A game scene started on its own (tests, screenshots) has no menu to go back to.
    tr::LogInfo("MainLoadingUnit: no menu scene to go back to; closing the game");
    tr::Engine::Get().Quit();
    return;
  }
  if (Begin("LoadMain")) StartRoutine(_Switch(sceneIndexMain, sceneIndexGame));
}

void MainLoadingUnit::StartLoading() {
  if (loadingView) loadingView->SetActive(true);
  isVisualProgress = true;
  SetBar(0.f);
}

void MainLoadingUnit::FinishLoading() {
  isVisualProgress = false;
  // Dropping the slots keeps them out of the mean of the next switch.
  visualOperations.clear();
  if (loadingView) loadingView->SetActive(false);
}

// Only the first loaded screen marked isScene is switched on; with none marked, nothing happens.
void LoadScreen::Load() {
  for (LoadScreen* screen : Loaded())
    if (screen->isScene) {
      screen->object().SetActive(true);
      return;
    }
}

}  // namespace tenring
