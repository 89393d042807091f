#include "tests/support/GameHarness.h"

#include "ads/AdEmpty.h"
#include "app/GameRegistry.h"
#include "platform/bridge/Messages.h"
#include "platform/core/Time.h"
#include "progress/VPreferences.h"

namespace tenring::test {

GameHarness::GameHarness(tr::test::HarnessOptions options) : EngineHarness(options) {
  VPreferences::Reset();
  RegisterGameComponents();
  // Tests read the log: the advert facade must not switch it off.
  AdEmpty::keepLogging = true;
  tr::bridge::Messages::Clear();
}

GameHarness::~GameHarness() {
  // Components subscribed to the settings let go of them as the engine ends, so the settings go after.
  ShutDown();
  VPreferences::Reset();
  tr::bridge::Messages::Clear();
  tr::Time::SetTimeScale(1.f);
}

}  // namespace tenring::test
