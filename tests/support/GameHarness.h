#pragma once
#include "tests/support/EngineHarness.h"

namespace tenring::test {

// The engine harness with the game's component and asset types registered and the player's
// settings fresh, loading from the harness's empty store on first use.
class GameHarness : public tr::test::EngineHarness {
 public:
  explicit GameHarness(tr::test::HarnessOptions options = {});
  ~GameHarness();
};

}  // namespace tenring::test
