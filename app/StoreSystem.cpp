#include "app/StoreSystem.h"

#include "platform/core/Log.h"
#include "platform/store/DataDirectory.h"

namespace tenring {
namespace {
StoreSystem* current = nullptr;
}

tr::PrefsOpenResult StoreSystem::Open(const std::string& dataDirOverride) {
  const auto dir = tr::DataDirectory(dataDirOverride);
  auto result = prefs.Open(dir / tr::PrefsStore::FILE_NAME);
  if (result.inUse) return result;  // another game's data: this run touches nothing
  current = this;
  tr::PrefsStore::SetMain(&prefs);
  tr::Engine::Get().AddSystem(this);
  for (const auto& warning : result.warnings) tr::LogWarning(warning);
  return result;
}

tr::PrefsStore* StoreSystem::Current() { return current ? &current->prefs : nullptr; }

void StoreSystem::OnPause(bool paused) {
  if (paused && !prefs.Flush()) tr::LogError("Saving failed: " + prefs.LastWriteError());
}

void StoreSystem::Shutdown() {
  if (!prefs.Flush()) tr::LogError("Saving failed: " + prefs.LastWriteError());
}

StoreSystem::~StoreSystem() {
  if (tr::Engine::Exists()) tr::Engine::Get().RemoveSystem(this);
  if (current == this) {
    current = nullptr;
    tr::PrefsStore::SetMain(nullptr);
  }
}

}  // namespace tenring
