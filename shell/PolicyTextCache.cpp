/*
 * Fetches the stored page through the asset cache; a failed load or an asset of another type
 * becomes a warning and a null pointer, which callers must test for.
 */
#include "shell/PolicyTextCache.h"

#include "platform/core/Log.h"

namespace tenring {

std::shared_ptr<PolicyTextCache> PolicyTextCache::Instance() {
  auto loaded = tr::AssetCache::Load(PATH);
  if (!loaded) {
    tr::LogWarning("Policy text cache: " + loaded.error);
    return nullptr;
  }
  auto cache = std::dynamic_pointer_cast<PolicyTextCache>(*loaded.value);
  if (!cache) tr::LogWarning(std::string("Policy text cache: ") + PATH + " is not a PolicyTextCache");
  return cache;
}

// The reference points into this asset, so it must not outlive it.
const std::string& PolicyTextCache::Read() const {
  tr::LogInfo("Reading Cached Policy Text (UTC time: " + lastUpdateTime + ").");
  return textData;
}

}  // namespace tenring
