/*
 * Makes one preferences store the game's main one: Open registers the store and this system, the
 * engine's pause and shutdown calls flush it, and the destructor withdraws both.
 */
#include "app/StoreSystem.h"

#include "platform/core/Log.h"
#include "platform/store/DataDirectory.h"

namespace tenring {

tr::PrefsOpenResult StoreSystem::Open(const std::string& dataDirOverride) {
  const auto dir = tr::DataDirectory(dataDirOverride);
  auto result = prefs.Open(dir / tr::PrefsStore::FILE_NAME);
  if (result.inUse) return result;  // another game's data: this run touches nothing
  // Done even when opening failed, so the game still has a store to hold its values.
  tr::PrefsStore::SetMain(&prefs);
  tr::Engine::Get().AddSystem(this);
  for (const auto& warning : result.warnings) tr::LogWarning(warning);
  return result;
}

void StoreSystem::OnPause(bool paused) {
  if (paused && !prefs.Flush()) tr::LogError("Saving failed: " + prefs.LastWriteError());
}

void StoreSystem::Shutdown() {
  if (!prefs.Flush()) tr::LogError("Saving failed: " + prefs.LastWriteError());
}

StoreSystem::~StoreSystem() {
  if (tr::Engine::Exists()) tr::Engine::Get().RemoveSystem(this);
  // Leaves the main store alone if another has taken its place.
  if (&tr::PrefsStore::Main() == &prefs) tr::PrefsStore::SetMain(nullptr);
}

}  // namespace tenring
