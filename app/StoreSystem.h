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
  // Returns an error text when the store cannot be opened (the game then keeps values in memory).
  std::string Open(const std::string& dataDirOverride);
  tr::PrefsStore& store() { return prefs; }
  static tr::PrefsStore* Current();

  void EndFrame() override { prefs.EndFrame(); }
  void OnPause(bool paused) override;
  void Shutdown() override;
  ~StoreSystem() override;

 private:
  tr::PrefsStore prefs;
};

}  // namespace tenring
