/*
 * Checks how clips turn authored curves into tracks that can be sampled, and how controllers
 * resolve the names of their states. Most tests build their assets in code through the helpers and
 * then read tracks or indices; one writes JSON files and loads them through AssetCache. Bad data
 * is expected to be logged with the asset's path and then skipped or replaced by a default, so the
 * log of the harness is checked as well as the values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/res/Assets.h"
#include "tests/platform/anim/AnimTestClips.h"
#include "tests/support/EngineHarness.h"

namespace {
using tr::AnimationClip;
using tr::test::Curve;
using tr::test::Key;

// The clip needs at least one track, since the EXPECT reports a wrong count without stopping. The
// reference points into the clip, which must outlive it.
const AnimationClip::Track& OnlyTrack(AnimationClip& clip) {
  EXPECT_EQ(clip.Tracks().size(), 1u);
  return clip.Tracks().front();
}

TEST(AnimationClipTest, SamplesKeysAndTheSegmentsBetweenThem) {
  tr::test::EngineHarness h;
  // Authored out of order on purpose: keys are sorted by time.
  auto clip = tr::test::MakeClip("anim/slide.json", 3.f, false,
                                 {Curve{"Slide",
                                        "localPosition",
                                        {Key{2.f, {2, 4, 0}, "Constant"}, Key{0.f, {0, 0, 0}, "Linear"},
                                         Key{1.f, {2, 0, 0}, "InQuad"}, Key{3.f, {0, 0, 0}, "Linear"}}}});
  const auto& track = OnlyTrack(*clip);
  struct Case {
    float time;
    glm::vec3 expected;
  };
  // The ease of a key governs the segment that starts at it. From 1 s to 2 s y goes from 0 to 4
  // with InQuad: at 1.5 s that is 0.5 squared times 4, or 1, and at 1.9 s it is 0.81 times 4, or
  // 3.24.
  const Case cases[] = {
      {-1.f, {0, 0, 0}},                        // before the first key: the first value
      {0.f, {0, 0, 0}},                         // on a key
      {0.5f, {1, 0, 0}},                        // linear half way
      {1.f, {2, 0, 0}},                         // on the key that starts an eased segment
      {1.5f, {2, 1, 0}},                        // InQuad at half way is a quarter of the way
      {1.9f, {2, 3.24f, 0}}, {2.f, {2, 4, 0}},  // a constant segment holds its start value...
      {2.99f, {2, 4, 0}},    {3.f, {0, 0, 0}},  // ...and jumps at the next key
      {5.f, {0, 0, 0}},                         // after the last key: the last value
  };
  for (const auto& c : cases) {
    const glm::vec3 got = AnimationClip::Sample(track, c.time);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5) << "t = " << c.time;
    EXPECT_NEAR(got.y, c.expected.y, 1e-5) << "t = " << c.time;
    EXPECT_NEAR(got.z, c.expected.z, 1e-5) << "t = " << c.time;
  }
}

TEST(AnimationClipTest, ActiveIsAStepCurveWhateverTheEase) {
  tr::test::EngineHarness h;
  auto clip = tr::test::MakeClip(
      "anim/flash.json", 1.f, false,
      {Curve{"Flash",
             "active",
             {Key{0.f, {1}, "Linear"}, Key{0.25f, {0}, "OutQuad"}, Key{0.5f, {1}, "Linear"}}}});
  const auto& track = OnlyTrack(*clip);
  // The key at 0.25 s asks for OutQuad towards 1, yet the value is still 0 at 0.49 s and switches
  // exactly on the next key. No value between 0 and 1 ever appears, so the comparison can be
  // exact.
  const std::pair<float, float> cases[] = {{0.f, 1.f},   {0.24f, 1.f}, {0.25f, 0.f},
                                           {0.49f, 0.f}, {0.5f, 1.f},  {2.f, 1.f}};
  for (auto [time, expected] : cases)
    EXPECT_EQ(AnimationClip::Sample(track, time).x, expected) << "t = " << time;
}

TEST(AnimationClipTest, BadCurvesAreLoggedWithTheClipAndSkipped) {
  tr::test::EngineHarness h;
  // Each curve has one fault. A names an unknown property and B has no keys, so neither can be
  // sampled. C only has an unknown ease, which is no reason to drop it.
  auto clip = tr::test::MakeClip(
      "anim/broken.json", 1.f, false,
      {Curve{"A", "localColour", {Key{0.f, {1, 1, 1}, "Linear"}}}, Curve{"B", "localScale", {}},
       Curve{"C", "localPosition", {Key{0.f, {0, 0, 0}, "Wobbly"}, Key{1.f, {1, 0, 0}}}}});
  ASSERT_EQ(clip->Tracks().size(), 1u);  // only C survives, with a linear segment
  // The unknown ease is replaced by a linear one: half way between x = 0 and x = 1 gives 0.5.
  EXPECT_NEAR(AnimationClip::Sample(clip->Tracks()[0], 0.5f).x, 0.5f, 1e-6);
  EXPECT_TRUE(h.log().Contains("anim/broken.json: curve 'A' animates unknown property 'localColour'"));
  EXPECT_TRUE(h.log().Contains("anim/broken.json: curve 'B' localScale has no keys"));
  EXPECT_TRUE(h.log().Contains("anim/broken.json: unknown ease 'Wobbly'"));
}

TEST(AnimationClipTest, ClipsAndControllersLoadFromJson) {
  tr::test::EngineHarness h;
  tr::RegisterAnimComponents();
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("tenring-anim-clip-" + std::to_string(::getpid()));
  fs::create_directories(root / "anim");
  // Each file is closed at the end of its own statement, before anything is loaded. The events are
  // written with 0.3 s before 0.1 s so that the sorting can be seen.
  std::ofstream(root / "anim/shot.json")
      << R"({"type": "AnimationClip", "fields": {"length": 0.5, "loop": false,
    "curves": [{"path": "Slide", "property": "localPosition",
                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 0, -1], "ease": "OutQuad"}]}],
    "events": [{"time": 0.3, "function": "SendEvent", "stringParameter": "magin"},
               {"time": 0.1, "function": "SendEvent", "stringParameter": "shell"}]}})";
  std::ofstream(root / "anim/gun.json")
      << R"({"type": "AnimatorController", "fields": {"defaultState": "Idle",
    "states": [{"name": "Idle"}, {"name": "Shot", "clip": "anim/shot.json", "next": "Idle"}],
    "transitions": [{"trigger": "isShot", "to": "Shot"},
                    {"to": "Idle", "conditions": [{"parameter": "safe", "mode": "If"}]}],
    "parameters": [{"name": "safe", "defaultValue": 0}]}})";
  tr::Assets::SetRoot(root);

  // Only the controller is asked for. Its clip is found through the path in the Shot state, and
  // the pointer comparison below shows that it is the same object the cache hands out for that
  // path, not a second copy.
  auto controller = tr::AssetCache::Get<tr::AnimatorController>("anim/gun.json");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->DefaultStateIndex(), 0);
  ASSERT_EQ(controller->states.size(), 2u);
  auto* shot = controller->states[1].clip.get();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot, tr::AssetCache::Get<AnimationClip>("anim/shot.json").get());
  EXPECT_FLOAT_EQ(shot->length, 0.5f);
  ASSERT_EQ(shot->SortedEvents().size(), 2u);
  EXPECT_EQ(shot->SortedEvents()[0].stringParameter, "shell");  // sorted by time
  // The second transition has no trigger and depends on its condition alone, whose mode is read
  // from the name "If" in the JSON.
  EXPECT_EQ(controller->transitions[1].conditions[0].mode, tr::AnimatorConditionMode::If);
  EXPECT_FALSE(h.log().Contains("animator controller"));  // nothing to complain about
  fs::remove_all(root);
}

TEST(AnimationClipTest, ControllerNamesThatLeadNowhereAreLoggedOnce) {
  tr::test::EngineHarness h;
  auto clip = tr::test::MakeClip("anim/a.json", 1.f, false, {});
  // Three names lead nowhere: the default state Rest, the next state Nowhere and the trigger's
  // target Shot. Only Idle exists.
  auto controller =
      tr::test::MakeController("anim/bad.json", "Rest", {tr::test::MakeState("Idle", clip, "Nowhere")},
                               {tr::test::MakeTrigger("isShot", "Shot")});
  EXPECT_EQ(controller->DefaultStateIndex(), 0);  // falls back to the first state
  // The second call is there for the counts below: each complaint must still appear once, although
  // the index was asked for twice.
  EXPECT_EQ(controller->DefaultStateIndex(), 0);
  EXPECT_EQ(h.log().Count("anim/bad.json: default state 'Rest'"), 1);
  EXPECT_EQ(h.log().Count("state 'Idle' goes next to unknown state 'Nowhere'"), 1);
  EXPECT_EQ(h.log().Count("transition 'isShot' leads to unknown state 'Shot'"), 1);
}

}  // namespace
