#pragma once
#include "platform/core/Component.h"
#include "platform/rx/SubscriptionBag.h"

namespace tenring {

// Opens a scene straight in fire mode, for a range that is its own scene (the fire-mode test
// range): at start the game mode leaves edit mode, the fire controls take over from the edit
// controls, the fire-mode controls start with the weapon in hands, and the balance shows in the
// value text named "coin" when there is one. The game scene enters fire mode through its own
// switch instead.
class FireModeEntry : public tr::Component {
 public:
  static constexpr const char* TEXT_COIN = "coin";

  bool aimed = false;  // start looking through the sights

  void Fields(tr::FieldVisitor& f) override { f("aimed", aimed); }
  void OnStart() override;
  void OnDisable() override { dis.Clear(); }

 private:
  tr::rx::SubscriptionBag dis;
};

}  // namespace tenring
