#pragma once
#include <memory>

#include "platform/res/DataAsset.h"

namespace tenring {

// The shared game settings asset: which weapon the player chose. Kept in memory for the run of
// the app and never saved.
class GameBase : public tr::DataAsset {
 public:
  static constexpr const char* PATH = "data/game_base.json";

  int choose = 0;  // weapon index, 0 to 7

  void Fields(tr::FieldVisitor& f) override { f("choose", choose); }

  // The asset at PATH: the one every scene's reference to it shares.
  static std::shared_ptr<GameBase> Shared();
};

}  // namespace tenring
