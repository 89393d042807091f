#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"

namespace tenring {

// The way from the game scene back to the menu. The loading scene and its progress bar are still
// to come; until then going back loads the menu scene in place of everything when one is set,
// and otherwise ends the app, which is where the menu would let the player leave.
class MainLoadingUnit : public tr::Component, public tr::Tracked<MainLoadingUnit> {
 public:
  int sceneIndexMain = -1;  // build index of the menu scene; none yet

  void Fields(tr::FieldVisitor& f) override { f("sceneIndexMain", sceneIndexMain); }

  // The cached unit, else the first active one of the loaded scenes.
  static MainLoadingUnit* Instance();

  // Leaves the game scene for the menu scene.
  void LoadMain();
};

}  // namespace tenring
