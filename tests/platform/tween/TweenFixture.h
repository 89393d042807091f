#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/tween/TweenManager.h"

namespace tr {

// Runs on the engine's manager, cleared around every test; frames are driven by hand.
class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override { TweenManager::Get().Clear(); }
  void TearDown() override { TweenManager::Get().Clear(); }

  static void Frame(float delta) { TweenManager::Get().Update(delta, delta); }
  static void Frames(int count, float delta) {
    for (int i = 0; i < count; ++i) Frame(delta);
  }

  // A float tween on `value`, linear unless the test says otherwise.
  static Tween Move(float& value, float end, float duration) {
    return To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
  }
  static Tween MoveLinear(float& value, float end, float duration) {
    return Move(value, end, duration).SetEase(Ease::Linear);
  }

  std::vector<std::string> events;
  std::function<void()> Note(std::string what) {
    return [this, what] { events.push_back(what); };
  }
};

}  // namespace tr
