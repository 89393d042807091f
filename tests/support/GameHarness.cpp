#include "tests/support/GameHarness.h"

#include "app/GameRegistry.h"
#include "progress/VPreferences.h"

namespace tenring::test {

GameHarness::GameHarness(tr::test::HarnessOptions options) : EngineHarness(options) {
  VPreferences::Reset();
  RegisterGameComponents();
}

GameHarness::~GameHarness() {
  // Components subscribed to the settings let go of them as the engine ends, so the settings go after.
  ShutDown();
  VPreferences::Reset();
}

}  // namespace tenring::test
