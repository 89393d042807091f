#pragma once
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"

namespace tenring {

// Opens the player's store in the data directory and ties it to the frame: each frame's writes
// are handed to the store's writer at the end of the frame; pausing and quitting wait until
// everything handed over is on disk.
class StoreSystem final : public tr::EngineSystem {
 public:
  // What opening said: when not ok the game keeps values in memory; inUse means another game has
  // this data open.
  tr::PrefsOpenResult Open(const std::string& dataDirOverride);
  tr::PrefsStore& store() { return prefs; }

  void EndFrame() override { prefs.EndFrame(); }
  void OnPause(bool paused) override;
  void Shutdown() override;
  ~StoreSystem() override;

 private:
  tr::PrefsStore prefs;
};

}  // namespace tenring
