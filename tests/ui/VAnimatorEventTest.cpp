/*
 * Drives the static event stream in two ways: by calling SendEvent directly, and by playing a real
 * clip whose events call it by name. Listen subscribes a lambda that appends to heard, and the
 * fixture's bag ends that subscription along with the test. The clip test writes its own assets to
 * a temporary folder and steps at 1/16 s, so that event times fall exactly on frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/anim/Animator.h"
#include "platform/res/Assets.h"
#include "platform/rx/SubscriptionBag.h"
#include "tests/support/GameHarness.h"
#include "ui/UiAnimationComponents.h"
#include "ui/VAnimatorEvent.h"

namespace {
using tenring::VAnimatorEvent;
using Heard = std::vector<std::string>;

class VAnimatorEventTest : public ::testing::Test {
 protected:
  void SetUp() override { tenring::RegisterUiAnimationComponents(); }
  void Listen() {
    VAnimatorEvent::eventAnima().Subscribe([this](const std::string& e) { heard.push_back(e); }).AddTo(bag);
  }

  tenring::test::GameHarness h{{.fixedDeltaTime = 1.0 / 16.0}};
  tr::rx::SubscriptionBag bag;  // the stream outlives every test: listeners must go with it
  Heard heard;
};

TEST_F(VAnimatorEventTest, AnEventSentWhileNobodyListensIsLost) {
  VAnimatorEvent::SendEvent("shell");
  Listen();
  EXPECT_TRUE(heard.empty());
  VAnimatorEvent::SendEvent("magazine");
  EXPECT_EQ(heard, (Heard{"magazine"}));
}

TEST_F(VAnimatorEventTest, ClipEventsOfARealAnimatorReachTheStream) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps test runs going on at the same time out of each
  // other's files.
  const fs::path root = fs::temp_directory_path() / ("tenring-ui-anim-" + std::to_string(::getpid()));
  fs::create_directories(root / "anim");
  std::ofstream(root / "anim/pistol_shot.json") << R"({"type": "AnimationClip", "fields": {"length": 0.25,
    "curves": [{"path": "Slide", "property": "localPosition",
                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 0, -0.3]}]}],
    "events": [{"time": 0.125, "function": "SendEvent", "stringParameter": "shell"},
               {"time": 0.125, "function": "PlaySound", "stringParameter": "click"},
               {"time": 0.25, "function": "SendEvent", "stringParameter": "hammer"}]}})";
  std::ofstream(root / "anim/pistol.json")
      << R"({"type": "AnimatorController", "fields": {"defaultState": "Idle",
    "states": [{"name": "Idle"}, {"name": "Shot", "clip": "anim/pistol_shot.json"}],
    "transitions": [{"trigger": "isShot", "to": "Shot"}]}})";
  tr::Assets::SetRoot(root);
  std::string error;
  ASSERT_NE(h.LoadSceneJson(R"({"objects": [{"name": "Pistol", "components": [
      {"type": "Animator", "fields": {"controller": "anim/pistol.json"}}, {"type": "VAnimatorEvent"}],
      "children": [{"name": "Slide"}]}]})",
                            &error),
            nullptr)
      << error;
  Listen();
  h.Step();
  auto* animator = tr::FindFirst<tr::Animator>();
  ASSERT_NE(animator, nullptr);
  animator->SetTrigger("isShot");
  // The first step takes the transition and the second plays 0.0625 s, so the event at 0.125 s is
  // still ahead.
  h.Step(2);
  EXPECT_TRUE(heard.empty());
  h.Step();                            // 0.125 s into the shot
  EXPECT_EQ(heard, (Heard{"shell"}));  // only SendEvent publishes
  // Ten more frames run well past the clip's 0.25 s. The event on its very last instant must still
  // fire, and once only, before the state returns to Idle.
  h.Step(10);
  EXPECT_EQ(heard, (Heard{"shell", "hammer"}));
  EXPECT_TRUE(animator->IsInState("Idle"));
  fs::remove_all(root);
}

}  // namespace
