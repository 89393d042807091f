#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Time.h"
#include "platform/rx/FrameScheduler.h"

namespace tr::rx::test {

// 1/16 s is exact in binary, so expected frames below are not at the mercy of rounding.
inline constexpr double FRAME = 0.0625;

// Plays the engine's part: advances time, runs the component update step, then both phases.
class RxFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    FrameScheduler::Get().Clear();
  }
  void TearDown() override {
    FrameScheduler::Get().Clear();
    Time::Reset();
  }

  // One frame; update runs where the components' OnUpdate would.
  void Frame(double dt = FRAME, const std::function<void()>& update = {}) {
    wall += dt;
    Time::Advance(dt, wall);
    if (update) update();
    FrameScheduler::Get().RunTimerPhase();
    if (afterTimerPhase) afterTimerPhase();
    FrameScheduler::Get().RunAfterUpdatePhase();
  }
  void Frames(int count, double dt = FRAME) {
    for (int i = 0; i < count; ++i) Frame(dt);
  }

  std::function<void()> afterTimerPhase;
  double wall = 0.0;
};

}  // namespace tr::rx::test
