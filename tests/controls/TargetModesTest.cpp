#include <gtest/gtest.h>

#include <string>

#include "controls/TargetModes.h"
#include "controls/TouchPadWeapon.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Light.h"
#include "progress/VButton.h"
#include "range/CansManager.h"
#include "range/TargetsAnimatorOperator.h"
#include "tests/range/LocationFixture.h"
#include "tests/support/GameHarness.h"
#include "ui/VStateAnimator.h"
#include "ui/VUIAnimator.h"

namespace {
using tenring::CansManager;
using tenring::TargetModes;
using tenring::TargetsAnimatorOperator;
using tenring::VButton;
using tenring::VStateAnimator;
using tenring::VUIAnimator;
using tenring::test::LightsOn;
using tenring::test::On;
using tenring::test::State;

// The fire-mode controls as they will call the target modes: from their own hooks.
class FireControls : public tenring::TouchPadWeapon {
 public:
  TargetModes targetModes{*this};
  void OnEnable() override { targetModes.OnEnable(); }
  void OnDisable() override { targetModes.OnDisable(); }
  void OnUpdate() override { targetModes.OnUpdate(tr::Time::deltaTime()); }
};

// The game's panel, as the game scene includes it in its canvas, and the fire-mode controls.
const char* PANEL = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"template": "templates/ui/target_setting.json"}]},
  {"name": "Aim", "components": [{"type": "FireControls"}]})";

class TargetModesTest : public ::testing::Test {
 protected:
  void Load(const std::string& rangeType) {
    static const bool registered = (tr::ComponentRegistry::Register<FireControls>("FireControls"), true);
    (void)registered;
    std::string scene = tenring::test::Location(rangeType);
    // Fire mode is entered after the location is there.
    scene.insert(scene.rfind("]}"), std::string(",") + PANEL);
    std::string error;
    ASSERT_NE(h.LoadSceneJson(scene, &error), nullptr) << error;
    controls = tr::FindFirst<FireControls>();
    ASSERT_NE(controls, nullptr);
  }
  static void Click(const char* name, int id = 0) {
    tr::ui::PointerEventData click;
    VButton::GetButton(name, id)->OnPointerClick(click);
  }
  static int PanelState() { return VUIAnimator::Loaded().front()->state; }
  static std::string CollidersOn() {
    std::string s;
    for (const auto& t : TargetsAnimatorOperator::GetTargets())
      s += t->object().GetComponentInChildren<tr::Collider>()->enabled() ? '1' : '0';
    return s;
  }

  tenring::test::GameHarness h;
  tr::PhysicsWorld world;  // the ray casts and the pieces' bodies
  FireControls* controls = nullptr;
};

TEST_F(TargetModesTest, EachModeOnEachRangeType) {
  struct Case {
    const char* range;
    int mode;
    std::vector<float> random;  // d, r, then the "target" pose
    float at;                   // seconds after the choice
    float state;                // of every target (−1: not checked)
    const char* lights;         // Main, S0, S1, S2 ("" on a range without them)
    const char* colliders;
  };
  const Case cases[] = {
      {"STANDARD", 0, {}, 1.f, 0.f, "1111", "111"},   // shown: the flip ends raised
      {"LIGHT", 0, {}, 1.f, 0.5f, "1000", "111"},     // held half way, the hall lit
      {"STANDARD", 1, {}, 3.f, 0.5f, "1111", "111"},  // half way back up the slow sweep
      {"LIGHT", 1, {}, 3.f, 0.5f, "1000", "111"},
      {"LIGHT", 2, {0.25f, 0.5f, 0.f}, 0.35f, -1.f, "0010", "010"},  // r = 0.5 of three: target 1
      {"LIGHT", 2, {0.25f, 0.1f, 0.f}, 0.35f, -1.f, "0100", "100"},
      {"LIGHT", 2, {0.25f, 1.f, 0.f}, 0.35f, -1.f, "0000", "000"},  // r exactly 1 chooses none
      {"STANDARD", 2, {0.25f, 0.9f, 0.f}, 0.35f, -1.f, "1111", "001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.range) + " mode " + std::to_string(c.mode));
    Load(c.range);
    h.Step();
    if (!c.random.empty()) {
      tr::Random::Script({c.random[0], c.random[1], c.random[2]});
    }
    Click("target_mode", c.mode);
    EXPECT_EQ(controls->targetMode.Value(), c.mode);
    EXPECT_EQ(controls->isMoveTarget, c.mode > 0);
    h.StepSeconds(c.at);
    if (c.state >= 0) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(State(i), c.state, 0.05f) << "target " << i;
    }
    EXPECT_EQ(LightsOn(), c.lights);
    EXPECT_EQ(CollidersOn(), c.colliders);
  }
}

TEST_F(TargetModesTest, TheRandomModeHidesTheStandardTargetsAndFlipsUpTheChosenOne) {
  Load("STANDARD");
  h.Step();
  tr::Random::Script({0.6f, 0.5f, 0.f});
  controls->targetMode = TargetModes::MODE_RANDOM;
  h.StepSeconds(0.45);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(State(i), 1.f, 0.01f) << "flipped down " << i;
  h.StepSeconds(0.5);  // the choice at 0.6 s flips target 1 up from hidden; the others go back down
  EXPECT_LT(State(1), 0.1f);
  EXPECT_GT(State(0), 0.8f);
}

TEST_F(TargetModesTest, OnTheCanRangeEveryModeGoesToTheCanManager) {
  Load("CANS");
  h.Step();
  CansManager* m = CansManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->presentCans.size(), 4u) << "mode 0 on entering fire mode";
  for (int mode : {1, 2, 0}) {
    Click("target_mode", mode);
    h.Step();
    EXPECT_EQ(m->currentMode, mode);
    EXPECT_EQ(m->presentCans.size(), mode == 2 ? 1u : 4u);
  }
  // The random renewal every 3 s blinks the can away and spawns a new one.
  Click("target_mode", 2);
  h.Step(2);
  const auto first = m->presentCans.front();
  h.StepSeconds(3.6);
  EXPECT_FALSE(first) << "renewed";
  EXPECT_EQ(m->presentCans.size(), 1u);
}

TEST_F(TargetModesTest, ARandomChoiceLateAfterASwitchToMovingDoesNotFreezeTheTargets) {
  Load("LIGHT");
  h.Step();
  tr::Random::Script({0.8f, 0.5f, 0.f});
  Click("target_mode", 2);
  h.StepSeconds(0.2);
  Click("target_mode", 1);  // within d: the random choice is still to come
  h.StepSeconds(1.0);       // it came, at 0.8 s
  EXPECT_EQ(LightsOn(), "1010") << "the late choice still lights its target";
  h.StepSeconds(2.0);  // 3.2 s into moving: the slow sweep is under way
  const float during = State(0);
  EXPECT_GT(during, 0.3f);
  h.StepSeconds(2.0);  // 5.2 s: the sweep restarted from 1 and goes down again
  EXPECT_GT(State(0), 0.6f);
  EXPECT_NE(State(0), during) << "still moving";
}

TEST_F(TargetModesTest, StaticAfterRandomStillShowsTheLateChoiceAndTheSameModeChangesNothing) {
  Load("LIGHT");
  h.Step();
  tr::Random::Script({0.8f, 0.1f, 0.f});
  Click("target_mode", 2);
  h.StepSeconds(0.2);
  Click("target_mode", 0);
  h.Step(2);
  EXPECT_EQ(LightsOn(), "1000");
  h.StepSeconds(0.8);
  EXPECT_EQ(LightsOn(), "1100") << "the unbagged choice turns its spot on";
  const auto generation = controls->targetModes.generation;
  Click("target_mode", 0);
  EXPECT_EQ(controls->targetModes.generation, generation) << "an unchanged mode notifies nobody";
}

TEST_F(TargetModesTest, ThePanelOpensClosesAndIsResetWhenFireModeIsLeft) {
  Load("STANDARD");
  h.Step();
  Click("target_setting");
  h.Step();
  EXPECT_EQ(PanelState(), 1);
  Click("back_target_setting");
  EXPECT_EQ(PanelState(), 0);
  Click("target_setting");
  Click("target_mode", 1);
  EXPECT_EQ(PanelState(), 0) << "choosing closes it";
  Click("target_setting");
  EXPECT_EQ(PanelState(), 1);
  controls->object().SetActive(false);
  EXPECT_EQ(PanelState(), 0) << "leaving fire mode puts the panel back";
  Click("target_mode", 2);
  EXPECT_EQ(controls->targetMode.Value(), 1) << "no longer listening";
  controls->object().SetActive(true);
  EXPECT_EQ(controls->targetMode.Value(), 0) << "fire mode starts still";
}

TEST_F(TargetModesTest, ALocationActivatedLaterGetsTheModeAgain) {
  Load("STANDARD");
  h.Step();
  // The next location becomes active after fire mode applied the mode to the old one.
  std::string error;
  tr::Object* hall = tr::CreateObject("Hall");
  auto* main = tr::CreateObject("Hall light", &hall->transform())->AddComponent<tr::Light>();
  auto* spot = tr::CreateObject("Hall spot", &hall->transform())->AddComponent<tr::Light>();
  auto* target = tr::CreateObject("Hall target", &hall->transform())->AddComponent<VStateAnimator>();
  auto* op = hall->AddComponent<TargetsAnimatorOperator>();
  op->rangeType = TargetsAnimatorOperator::RangeType::LIGHT;
  op->mainLight = main->SelfAs<tr::Light>();
  op->targetLights = {spot->SelfAs<tr::Light>()};
  op->vStateAnimators = {target->SelfAs<VStateAnimator>()};
  h.Step(2);
  EXPECT_TRUE(spot->enabled()) << "nothing applied to it yet";
  controls->targetModes.OnActivateLocation(1);
  h.StepSeconds(0.6);
  EXPECT_FALSE(spot->enabled());
  EXPECT_TRUE(main->enabled());
  EXPECT_NEAR(target->stateValue, 0.5f, 0.01f);
}

}  // namespace
