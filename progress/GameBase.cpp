#include "progress/GameBase.h"

#include "platform/core/Log.h"

namespace tenring {

std::shared_ptr<GameBase> GameBase::Shared() {
  auto loaded = tr::AssetCache::Load(PATH);
  if (loaded)
    if (auto gb = std::dynamic_pointer_cast<GameBase>(*loaded.value)) return gb;
  // The choice lives in memory for the run anyway: without the asset the game starts with weapon 0.
  tr::LogError("Game settings: " + (loaded ? std::string(PATH) + " is not a GameBase" : loaded.error) +
               "; starting with the defaults");
  auto made = std::make_shared<GameBase>();
  tr::AssetCache::Put(PATH, made);
  return made;
}

}  // namespace tenring
