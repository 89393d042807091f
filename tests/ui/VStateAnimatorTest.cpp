/*
 * Exercises named animators that blend an object's position, rotation and scale between listed
 * poses according to one number, stateValue. The static calls find their targets by nameObj:
 * SetStateValue sets the number at once, PlayAnima tweens it over time, and the pose follows
 * through a subscription that lives only while the component is active and enabled. Every test
 * starts from the same scene, with an active hammer and an inactive trigger, and advances time by
 * stepping the harness.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "tests/support/GameHarness.h"
#include "ui/UiAnimationComponents.h"
#include "ui/VStateAnimator.h"

namespace {
using tenring::VStateAnimator;

// A power of two, so frame times add up without rounding: 4 frames are exactly 0.25 s and tweens
// end on the expected frame.
constexpr double FRAME = 1.0 / 16.0;

// Three poses: rest, half way along x and turned, far along x and scaled.
const char* SCENE = R"({"objects": [
  {"name": "Hammer", "components": [{"type": "VStateAnimator", "fields": {"nameObj": "hammer", "stateList": [
     {"pos": [0, 0, 0], "rot": [0, 0, 0], "scale": [1, 1, 1]},
     {"pos": [2, 0, 0], "rot": [0, 40, 0], "scale": [1, 1, 1]},
     {"pos": [4, 2, 0], "rot": [0, 80, 0], "scale": [3, 3, 3]}]}}]},
  {"name": "Trigger", "active": false, "components": [{"type": "VStateAnimator", "fields": {"nameObj": "trigger",
     "isScene": false, "stateList": [{"pos": [0, 0, 0]}, {"pos": [0, 0, 1]}, {"pos": [0, 0, 3]}]}}]}]})";

class VStateAnimatorTest : public ::testing::Test {
 protected:
  // Component types are registered first because SCENE names them as strings. The pointers stay
  // owned by the scene.
  void SetUp() override {
    tenring::RegisterUiAnimationComponents();
    std::string error;
    ASSERT_NE(h.LoadSceneJson(SCENE, &error), nullptr) << error;
    hammer = VStateAnimator::FindAnimator("hammer");
    trigger = VStateAnimator::FindAnimator("trigger");
    ASSERT_NE(hammer, nullptr);
    ASSERT_NE(trigger, nullptr);  // found though inactive
  }
  glm::vec3 Pos(VStateAnimator* a) const { return a->transform().localPosition(); }

  tenring::test::GameHarness h{{.fixedDeltaTime = FRAME}};
  VStateAnimator* hammer = nullptr;
  VStateAnimator* trigger = nullptr;
};

// The whole part of the value picks a pose and the fraction blends towards the next. For 1.75 that
// is three quarters from pose 1 to pose 2: x = 2 + 0.75 * 2 = 3.5, yaw = 40 + 0.75 * 40 = 70,
// scale = 1 + 0.75 * 2 = 2.5.
TEST_F(VStateAnimatorTest, PosesBlendBetweenNeighboursAndOutOfRangeValuesChangeNothing) {
  EXPECT_TRUE(hammer->isScene);
  EXPECT_FALSE(trigger->isScene);
  EXPECT_EQ(VStateAnimator::FindAnimator("Hammer"), nullptr);  // names match exactly
  struct Case {
    float value;
    glm::vec3 pos;
    float yaw;
    float scale;
  };
  // Each case starts from pose 0.5's blend so that "changes nothing" is visible.
  const Case cases[] = {
      {0.f, {0, 0, 0}, 0.f, 1.f},
      {1.f, {2, 0, 0}, 40.f, 1.f},
      {1.5f, {3, 1, 0}, 60.f, 2.f},
      {1.75f, {3.5f, 1.5f, 0}, 70.f, 2.5f},
      {2.f, {1, 0, 0}, 20.f, 1.f},    // the last pose number: nothing
                                      // moves
      {7.f, {1, 0, 0}, 20.f, 1.f},    // past the last pose
      {-0.5f, {1, 0, 0}, 20.f, 1.f},  // below the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    VStateAnimator::SetStateValue("hammer", 0.5f);
    VStateAnimator::SetStateValue("hammer", c.value);
    // The number itself is stored even when it is out of range; only the pose refuses to follow.
    EXPECT_FLOAT_EQ(hammer->stateValue.Value(), c.value);
    const auto& t = hammer->transform();
    EXPECT_NEAR(glm::distance(t.localPosition(), c.pos), 0.f, 1e-5);
    EXPECT_NEAR(t.localEulerAngles().y, c.yaw, 1e-3);
    EXPECT_NEAR(t.localScale().x, c.scale, 1e-5);
  }
}

TEST_F(VStateAnimatorTest, PlayAnimaStartsFromTheCurrentValueOrJumpsToStart) {
  struct Case {
    bool isCurrentPos;
    float atCall;   // stateValue right after the call
    float halfWay;  // after half the time
  };
  // With isCurrentPos the given start of 0 is ignored and the tween runs from 0.5 to 1, so it
  // stands at 0.75 halfway. Without it the value drops to 0 within the call and stands at 0.5
  // halfway.
  const Case cases[] = {{true, 0.5f, 0.75f}, {false, 0.f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.isCurrentPos);
    VStateAnimator::SetStateValue("hammer", 0.5f);
    VStateAnimator::PlayAnima("hammer", 0.5f, 0.f, 1.f, tr::Ease::Linear, c.isCurrentPos);
    EXPECT_FLOAT_EQ(hammer->stateValue.Value(), c.atCall);
    // Poses 0 and 1 lie at x = 0 and x = 2, so between them x is twice the value.
    EXPECT_NEAR(Pos(hammer).x, 2.f * c.atCall, 1e-5);
    h.Step(4);
    EXPECT_NEAR(hammer->stateValue.Value(), c.halfWay, 1e-5);
    EXPECT_NEAR(Pos(hammer).x, 2.f * c.halfWay, 1e-5);
    h.Step(4);
    EXPECT_FLOAT_EQ(hammer->stateValue.Value(), 1.f);
    EXPECT_FALSE(hammer->mainTween.IsActive());
  }
}

TEST_F(VStateAnimatorTest, PlayAnimaUsesItsEasing) {
  VStateAnimator::PlayAnima("hammer", 1.f, 0.f, 1.f, tr::Ease::InQuad, false);
  // Eight frames are half of the 1 s tween, and InQuad squares the progress: 0.5 * 0.5 = 0.25.
  h.Step(8);
  EXPECT_NEAR(hammer->stateValue.Value(), 0.25f, 1e-5);
}

TEST_F(VStateAnimatorTest, ANewPlayAnimaKillsTheRunningTween) {
  VStateAnimator::PlayAnima("hammer", 1.f, 0.f, 1.f, tr::Ease::Linear, false);
  h.Step(4);  // a quarter of the way
  // The handle is copied because the next PlayAnima puts another tween into mainTween.
  const tr::Tween first = hammer->mainTween;
  VStateAnimator::PlayAnima("hammer", 0.5f, 0.f, 0.f, tr::Ease::Linear, true);
  EXPECT_FALSE(first.IsActive());
  // Two seconds, longer than either tween, so a survivor of the first would have had time to pull
  // the value back up.
  h.Step(32);
  EXPECT_FLOAT_EQ(hammer->stateValue.Value(), 0.f);  // the first tween would have ended at 1
}

TEST_F(VStateAnimatorTest, SetStateValueSkipsInactiveAnimatorsWhilePlayAnimaTweensThem) {
  VStateAnimator::SetStateValue("trigger", 1.f);
  EXPECT_FLOAT_EQ(trigger->stateValue.Value(), 0.f);

  VStateAnimator::PlayAnima("trigger", 0.25f, 0.f, 1.f, tr::Ease::Linear, true);
  h.Step(4);
  EXPECT_FLOAT_EQ(trigger->stateValue.Value(), 1.f);
  // The tween changed the number without moving the object, which is why the pose is checked apart
  // from the value.
  EXPECT_EQ(Pos(trigger), glm::vec3(0.f));  // not subscribed while inactive

  trigger->object().SetActive(true);  // subscribing shows the current value
  EXPECT_NEAR(Pos(trigger).z, 1.f, 1e-6);
}

TEST_F(VStateAnimatorTest, ADisabledAnimatorKeepsItsValueAndShowsItWhenEnabled) {
  VStateAnimator::SetStateValue("hammer", 1.f);
  hammer->SetEnabled(false);
  VStateAnimator::SetStateValue("hammer", 1.5f);  // its object is active: the value is set
  EXPECT_FLOAT_EQ(hammer->stateValue.Value(), 1.5f);
  EXPECT_NEAR(Pos(hammer).x, 2.f, 1e-6);
  hammer->SetEnabled(true);
  EXPECT_NEAR(Pos(hammer).x, 3.f, 1e-6);
}

TEST_F(VStateAnimatorTest, EveryAnimatorSharingTheNameIsDriven) {
  // The name is assigned after the component was added, so lookups have to read nameObj at the
  // time of the call. The twin is created after the scene's objects and therefore comes behind the
  // hammer in the hierarchy.
  auto* twin = tr::CreateObject("Twin")->AddComponent<VStateAnimator>();
  twin->nameObj = "hammer";
  twin->stateList = hammer->stateList;
  EXPECT_EQ(VStateAnimator::FindAnimator("hammer"), hammer);  // the first in hierarchy order
  VStateAnimator::SetStateValue("hammer", 1.f);
  EXPECT_NEAR(twin->transform().localPosition().x, 2.f, 1e-6);
  // No frame is stepped before the checks: a tween of zero length has to finish inside the call.
  VStateAnimator::PlayAnima("hammer", 0.f, 0.f, 0.5f, tr::Ease::Linear, true);  // no time: at once
  EXPECT_FLOAT_EQ(twin->stateValue.Value(), 0.5f);
  EXPECT_FLOAT_EQ(hammer->stateValue.Value(), 0.5f);
}

TEST_F(VStateAnimatorTest, DestroyingAnAnimatorStopsItsTween) {
  VStateAnimator::PlayAnima("hammer", 1.f, 0.f, 1.f, tr::Ease::Linear, false);
  // After DestroyNow the hammer pointer must not be touched, so the handle is taken beforehand.
  // The 20 frames then cover 1.25 s, more than the tween's length.
  const tr::Tween tween = hammer->mainTween;
  tr::DestroyNow(&hammer->object());
  h.Step(20);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(VStateAnimator::FindAnimator("hammer"), nullptr);
}

}  // namespace
