#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Tracked.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace tenring {

// The road from the loading scene to play, and every later switch between the menu and the game
// scene. At its start it loads the scenery scenes additively, one at a time behind the loading
// view's bar, then the menu, and unloads its own scene (its object is kept across loads by a
// UniquePersistentObject beside it). Later LoadGame and LoadMain swap the menu and the game scene.
//
// Only a unit that names its loading scene runs the first start; any unit switches.
//
// Scenes are named by their build list entry ("menu", "range_0"): each name given resolves to its
// build index when the unit is created, so inserting a scene in the build list changes nothing
// here. The index fields stay for content that sets them directly.
//
// A switch is refused while another (or the first start) runs: two quick clicks would otherwise
// load the game scene twice. Each switch makes the new scene active before the old one unloads, so
// there is always an active scene. Back presses are dropped while a switch runs.
class MainLoadingUnit : public tr::Component, public tr::Tracked<MainLoadingUnit> {
 public:
  int sceneIndexLoading = -1;
  int sceneIndexMain = -1;
  int sceneIndexGame = -1;
  std::vector<int> sceneIndicesAdditive;
  // By name, resolved at creation over the index fields above.
  std::string sceneLoading, sceneMain, sceneGame;
  std::vector<std::string> scenesAdditive;

  tr::Ref<tr::Object> loadingView;
  tr::Ref<tr::ui::Image> loadProgressImage;
  float timeLoading = 0.3f;  // the least time the first start takes: the bar is seen, never waited on

  // Runtime.
  bool isVisualProgress = false;
  std::vector<std::shared_ptr<tr::AsyncOperation>> visualOperations;  // null entries count 0
  float timerTemp = 0.f;

  void Fields(tr::FieldVisitor& f) override {
    f("sceneIndexLoading", sceneIndexLoading);
    f("sceneIndexMain", sceneIndexMain);
    f("sceneIndexGame", sceneIndexGame);
    f("sceneIndicesAdditive", sceneIndicesAdditive);
    f("sceneLoading", sceneLoading);
    f("sceneMain", sceneMain);
    f("sceneGame", sceneGame);
    f("scenesAdditive", scenesAdditive);
    f("loadingView", loadingView);
    f("loadProgressImage", loadProgressImage);
    f("timeLoading", timeLoading);
  }

  // The cached unit, else the first active one of the loaded scenes.
  static MainLoadingUnit* Instance();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // Start the switch routines and return at once; ignored (one line) while a switch runs.
  void LoadGame();
  void LoadMain();
  void StartLoading();
  void FinishLoading();

  // True from the first start until the menu is active, and during every switch.
  bool switching() const { return running; }
  // The scene of this build index is in and no unit is switching: a click on this frame is taken.
  // In means active, or for the game scene loaded, since it shows through the shop it activates.
  static bool Settled(int buildIndex);
  // Why a first start was refused (its names or indices are not in the build list), or empty; the
  // app ends with it as its one line and status 2.
  static const std::string& startError() { return startFailure; }
  // Why the first start cannot run (one line: a loading, menu or additive index outside the
  // build list), or empty.
  std::string IndexError() const;

 private:
  tr::Routine _LoadMainAndAdditive();
  tr::Routine _Switch(int load, int unload);
  bool Begin(const char* what);
  void SetBar(float fill);

  std::string nameError;  // the first name the build list lacks
  static inline std::string startFailure;
  bool running = false;
  bool indicesBad = false;
  tr::Tween barTween;
};

// Re-shows a loading screen: Load sets active the first loaded LoadScreen marked isScene.
class LoadScreen : public tr::Component, public tr::Tracked<LoadScreen> {
 public:
  bool isScene = false;
  void Fields(tr::FieldVisitor& f) override { f("isScene", isScene); }
  static void Load();
};

}  // namespace tenring
