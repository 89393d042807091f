/*
 * Fetches the shared settings object from the asset cache by PATH.
 */
#include "weapon/GameBase.h"

namespace tenring {

std::shared_ptr<GameBase> GameBase::Shared() { return tr::AssetCache::Get<GameBase>(PATH); }

}  // namespace tenring
