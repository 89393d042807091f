#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"
#include "platform/routine/Routine.h"
#include "platform/rx/Subject.h"

namespace tenring {

// Chooses which of the scenes kept loaded side by side is the active one: the shop, or the
// location scene of one range. Each of those scenes shows its content only while active
// (SceneActivator).
class GameScenesController : public tr::Component, public tr::Tracked<GameScenesController> {
 public:
  int shopSceneIndex = -1;                 // build index of the shop scene
  std::vector<int> locationScenesIndices;  // by range id: build index of the range's location scene
  // The same by build list name ("shop", "range_0"), resolved at creation over the indices.
  std::string shopScene;
  std::vector<std::string> locationScenes;

  void Fields(tr::FieldVisitor& f) override {
    f("shopSceneIndex", shopSceneIndex);
    f("locationScenesIndices", locationScenesIndices);
    f("shopScene", shopScene);
    f("locationScenes", locationScenes);
  }
  void OnCreate() override;

  // The cached controller, else the first active one of the loaded scenes.
  static GameScenesController* Instance();

  // The range id of every location made active.
  tr::rx::Observable<int> OnActivateLocation() { return activated.AsObservable(); }

  // Starts WaitActivateLocationCallback on this component.
  void ActivateLocation(int idRange);
  // Two frames on, makes range idRange's location scene active and announces it. A range without
  // a loaded location scene leaves the active scene as it is, with one line of log.
  tr::Routine WaitActivateLocationCallback(int idRange);
  // Makes the shop scene active at once.
  void ActivateShop();

 private:
  // Makes the scene of this build index active; false (and one line naming what) when it is not loaded.
  static bool Activate(int buildIndex, const char* what);

  tr::rx::Subject<int> activated;  // published by WaitActivateLocationCallback only
};

}  // namespace tenring
