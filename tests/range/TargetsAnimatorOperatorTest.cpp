/*
 * Drives the static calls of the range operator against small locations built in JSON and reads
 * the outcome from the enabled lights and the animators' state values. A LIGHT range answers by
 * switching lights, a STANDARD range by moving its animators between 0 (raised) and 1 (lowered),
 * and a CANS range by doing neither. Further tests settle which operator is active when several
 * exist, and which locations the loader refuses.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Light.h"
#include "range/TargetsAnimatorOperator.h"
#include "tests/range/LocationFixture.h"
#include "tests/support/GameHarness.h"
#include "ui/VStateAnimator.h"

namespace {
using tenring::TargetsAnimatorOperator;
using tenring::VStateAnimator;

using tenring::test::LightsOn;
using tenring::test::Location;
using tenring::test::On;
using tenring::test::State;

class TargetsAnimatorOperatorTest : public ::testing::Test {
 protected:
  // A failed assertion here leaves this helper but not the calling test. The step after loading
  // gives the location one frame before a test acts on it.
  void Load(const std::string& rangeType) {
    std::string error;
    ASSERT_NE(h.LoadSceneJson(Location(rangeType), &error), nullptr) << error;
    h.Step();
  }

  tenring::test::GameHarness h;
};

TEST_F(TargetsAnimatorOperatorTest, WithoutAnOperatorThereAreNoTargetsAndNothingHappens) {
  EXPECT_EQ(TargetsAnimatorOperator::ActiveOperator(), nullptr);
  EXPECT_TRUE(TargetsAnimatorOperator::GetTargets().empty());
  TargetsAnimatorOperator::EnableTarget(0);
  TargetsAnimatorOperator::EnableAllTargets(true);
  // A destroyed operator counts as absent.
  Load("LIGHT");
  ASSERT_EQ(TargetsAnimatorOperator::GetTargets().size(), 3u);
  // The operator goes at once, without a frame in between, and the static lookup has to notice
  // that straight away. Had it still answered, EnableTarget(1) would have left S1 as the one lit
  // spot.
  h.engine().DestroyNow(&TargetsAnimatorOperator::ActiveOperator()->object());
  EXPECT_TRUE(TargetsAnimatorOperator::GetTargets().empty());
  TargetsAnimatorOperator::EnableTarget(1);
  EXPECT_EQ(LightsOn(), "1111") << "nothing switched";
}

TEST_F(TargetsAnimatorOperatorTest, LightRangeSwitchesSpotsAndMainLight) {
  Load("LIGHT");
  struct Case {
    const char* what;
    void (*act)();
    const char* lights;  // Main, S0, S1, S2
  };
  // The rows run in order on one location, and each starts from the lights the row before it left.
  // Main is dark in the last four rows because the second row hid everything, so moving a row
  // changes what the others should expect.
  const Case cases[] = {
      {"show all: every spot off, main on", [] { TargetsAnimatorOperator::EnableAllTargets(true); }, "1000"},
      {"hide all, as the random mode does", [] { TargetsAnimatorOperator::EnableAllTargets(false); }, "0000"},
      {"then one chosen: its spot alone", [] { TargetsAnimatorOperator::EnableTarget(2); }, "0001"},
      {"another: the first goes dark", [] { TargetsAnimatorOperator::EnableTarget(0); }, "0100"},
      {"an index past the spots darkens them all", [] { TargetsAnimatorOperator::EnableTarget(3); }, "0000"},
      {"a negative index too", [] { TargetsAnimatorOperator::EnableTarget(-1); }, "0000"},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(LightsOn(), c.lights) << c.what;
  }
  EXPECT_EQ(State(0), 0.f) << "a LIGHT range leaves the animators alone";
}

// Target 1 jumps from 0.5 to 1 before it rises, while target 2 keeps its 0.5. After 0.15 s target
// 2 has covered about half of what remained, and by 0.35 s it has arrived. Hiding then takes all
// three the whole way from 0 to 1 in the same 0.35 s.
TEST_F(TargetsAnimatorOperatorTest, StandardRestartsAOneTargetFlipFromHiddenButContinuesAllFromWhereTheyAre) {
  Load("STANDARD");
  VStateAnimator::FindAnimator("target_1")->stateValue = 0.5f;
  VStateAnimator::FindAnimator("target_2")->stateValue = 0.5f;
  TargetsAnimatorOperator::EnableTarget(1);
  EXPECT_FLOAT_EQ(State(1), 1.f) << "restarted from the lowered pose";
  TargetsAnimatorOperator::EnableAllTargets(true);
  EXPECT_FLOAT_EQ(State(2), 0.5f) << "continues from where it is";
  h.StepSeconds(0.15);
  EXPECT_NEAR(State(2), 0.25f, 0.03f);
  h.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(State(0), 0.f);
  EXPECT_FLOAT_EQ(State(2), 0.f);
  TargetsAnimatorOperator::EnableAllTargets(false);
  h.StepSeconds(0.35);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(State(i), 1.f) << "hidden: " << i;
  EXPECT_EQ(LightsOn(), "1111") << "a STANDARD range leaves the lights alone";
}

// The scene has no targets, spots or can manager, so both calls must cope with empty lists. Main
// staying lit shows that hiding all does not reach the light, as it would in a LIGHT range.
TEST_F(TargetsAnimatorOperatorTest, CansRangeLeavesTargetsAndLightsToTheCanManager) {
  std::string error;
  ASSERT_NE(h.LoadSceneJson(R"({"objects": [{"name": "Main", "components": [{"type": "Light", "id": "main"}]},
    {"name": "Cans", "components": [{"type": "TargetsAnimatorOperator", "fields": {"rangeType": "CANS",
     "mainLight": {"ref": "main"}}}]}]})",
                            &error),
            nullptr)
      << error;
  h.Step();
  TargetsAnimatorOperator::EnableAllTargets(false);
  TargetsAnimatorOperator::EnableTarget(0);
  EXPECT_TRUE(On("Main"));
}

TEST_F(TargetsAnimatorOperatorTest, TheLocationEnabledLastIsTheActiveOne) {
  Load("STANDARD");
  auto* first = TargetsAnimatorOperator::ActiveOperator();
  tr::Object* other = tr::CreateObject("Other");
  // Adding the component already makes it the active operator; its type is set afterwards. It has
  // no animators, hence the empty target list below.
  other->AddComponent<TargetsAnimatorOperator>()->rangeType = TargetsAnimatorOperator::RangeType::CANS;
  EXPECT_NE(TargetsAnimatorOperator::ActiveOperator(), first);
  EXPECT_TRUE(TargetsAnimatorOperator::GetTargets().empty());
  other->SetActive(false);
  EXPECT_NE(TargetsAnimatorOperator::ActiveOperator(), first) << "disabling clears nothing";
  // Disabling the newer operator does not hand the role back, so the first one has to be enabled
  // afresh to regain it.
  first->SetEnabled(false);
  first->SetEnabled(true);
  EXPECT_EQ(TargetsAnimatorOperator::ActiveOperator(), first);
}

// A location that does not fit its range type is refused at load with one line naming it and the field.
TEST_F(TargetsAnimatorOperatorTest, LocationsThatDoNotFitTheirRangeTypeAreRejected) {
  struct Case {
    std::string json;
    const char* field;
  };
  std::string cansWithTargets = Location("STANDARD");
  // The ten characters replaced are the word with both its quotes. The result is a CANS location
  // that still lists three animators, which its type forbids.
  cansWithTargets.replace(cansWithTargets.find("\"STANDARD\""), 10, "\"CANS\"");
  std::string badName = Location("STANDARD");
  // The first match is the name of the second animator, so the error has to point at index 1.
  badName.replace(badName.find("target_1"), 8, "target_7");
  const Case cases[] = {
      {Location("LIGHT", 2), "'targetLights' has 2 lights for 3 targets"},
      {badName, "'vStateAnimators'[1] is named 'target_7'"},
      {cansWithTargets, "'vStateAnimators' lists targets"},
      {R"({"objects": [{"name": "Bare", "components": [{"type": "TargetsAnimatorOperator"}]}]})",
       "'vStateAnimators' is empty"},
  };
  // All rows load into the same harness, so a refused location must not hinder the next load.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(h.LoadSceneJson(c.json, &error), nullptr) << c.field;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
    EXPECT_NE(error.find("location '"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  }
}

}  // namespace
