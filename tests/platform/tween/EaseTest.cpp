/*
 * Compares every easing curve with a table of expected values at a quarter, half and three
 * quarters of its time, and checks the exact end points. A second test makes sure that the table
 * leaves no curve out, so adding an ease without a reference row fails. The last one feeds in
 * times outside 0 to 1.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tr {
namespace {

// Expected results at times 0.25, 0.5 and 0.75. For InFlash the time is squared first: 0.25 gives
// 0.0625, times three flashes is 0.1875, still on the first rise; 0.75 gives 0.5625, times three
// is 1.6875, on the way down at 2 - 1.6875 = 0.3125.
struct Row {
  Ease ease;
  float at25;
  float at50;
  float at75;
};

// Reference values worked out separately from the published Penner formulas (double precision);
// Flash is our triangle wave of three flashes, In/Out/InOut reshaping time with a quad.
constexpr Row ROWS[] = {
    {Ease::Linear, 0.2500000f, 0.5000000f, 0.7500000f},
    {Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
    {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
    {Ease::InOutSine, 0.1464466f, 0.5000000f, 0.8535534f},
    {Ease::InQuad, 0.0625000f, 0.2500000f, 0.5625000f},
    {Ease::OutQuad, 0.4375000f, 0.7500000f, 0.9375000f},
    {Ease::InOutQuad, 0.1250000f, 0.5000000f, 0.8750000f},
    {Ease::InCubic, 0.0156250f, 0.1250000f, 0.4218750f},
    {Ease::OutCubic, 0.5781250f, 0.8750000f, 0.9843750f},
    {Ease::InOutCubic, 0.0625000f, 0.5000000f, 0.9375000f},
    {Ease::InQuart, 0.0039062f, 0.0625000f, 0.3164062f},
    {Ease::OutQuart, 0.6835938f, 0.9375000f, 0.9960938f},
    {Ease::InOutQuart, 0.0312500f, 0.5000000f, 0.9687500f},
    {Ease::InQuint, 0.0009766f, 0.0312500f, 0.2373047f},
    {Ease::OutQuint, 0.7626953f, 0.9687500f, 0.9990234f},
    {Ease::InOutQuint, 0.0156250f, 0.5000000f, 0.9843750f},
    {Ease::InExpo, 0.0055243f, 0.0312500f, 0.1767767f},
    {Ease::OutExpo, 0.8232233f, 0.9687500f, 0.9944757f},
    {Ease::InOutExpo, 0.0156250f, 0.5000000f, 0.9843750f},
    {Ease::InCirc, 0.0317542f, 0.1339746f, 0.3385622f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9682458f},
    {Ease::InOutCirc, 0.0669873f, 0.5000000f, 0.9330127f},
    {Ease::InElastic, -0.0055243f, -0.0156250f, 0.0883883f},
    {Ease::OutElastic, 0.9116117f, 1.0156250f, 1.0055243f},
    {Ease::InOutElastic, 0.0119694f, 0.5000000f, 0.9880306f},
    {Ease::InBack, -0.0641366f, -0.0876975f, 0.1825903f},
    {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
    {Ease::InOutBack, -0.0996818f, 0.5000000f, 1.0996818f},
    {Ease::InBounce, 0.0273438f, 0.2343750f, 0.5273438f},
    {Ease::OutBounce, 0.4726562f, 0.7656250f, 0.9726562f},
    {Ease::InOutBounce, 0.1171875f, 0.5000000f, 0.8828125f},
    {Ease::Flash, 0.7500000f, 0.5000000f, 0.2500000f},
    {Ease::InFlash, 0.1875000f, 0.7500000f, 0.3125000f},
    {Ease::OutFlash, 0.6875000f, 0.2500000f, 0.8125000f},
    {Ease::InOutFlash, 0.3750000f, 0.5000000f, 0.6250000f},
};

// Relies on InOutFlash being the last enumerator and on the values running from 0 without gaps. A
// curve added after it would not be counted, so this line has to change along with the enum.
constexpr int EASE_COUNT = static_cast<int>(Ease::InOutFlash) + 1;

TEST(Ease, EveryCurveMatchesItsFormula) {
  for (const Row& row : ROWS) {
    SCOPED_TRACE(EaseName(row.ease));
    // The ends are compared exactly, since a tween has to start and finish on its precise values;
    // the points between get a small tolerance for float arithmetic and the table's rounding to
    // seven decimals.
    EXPECT_EQ(Evaluate(row.ease, 0.f), 0.f);
    EXPECT_NEAR(Evaluate(row.ease, 0.25f), row.at25, 2e-6f);
    EXPECT_NEAR(Evaluate(row.ease, 0.5f), row.at50, 2e-6f);
    EXPECT_NEAR(Evaluate(row.ease, 0.75f), row.at75, 2e-6f);
    EXPECT_EQ(Evaluate(row.ease, 1.f), 1.f);
  }
}

TEST(Ease, TableCoversEveryCurveAndNamesAreDistinct) {
  std::set<int> inTable;
  for (const Row& row : ROWS) inTable.insert(static_cast<int>(row.ease));
  std::set<std::string> names;
  for (int i = 0; i < EASE_COUNT; ++i) {
    EXPECT_TRUE(inTable.count(i)) << EaseName(static_cast<Ease>(i)) << " has no reference row";
    // A set keeps one copy of equal names, so two curves that share a name leave it smaller than
    // EASE_COUNT.
    names.insert(EaseName(static_cast<Ease>(i)));
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(EASE_COUNT));
  EXPECT_EQ(DEFAULT_EASE, Ease::OutQuad);
}

TEST(Ease, TimeOutsideTheUnitRangeIsClamped) {
  for (int i = 0; i < EASE_COUNT; ++i) {
    auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(ease));
    // It is the time that is limited, not the result: -0.5 acts as 0 and 1.5 as 1, while inside
    // the range a curve may overshoot, as OutBack does with 1.0876975 at half time.
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.f);
  }
}

}  // namespace
}  // namespace tr
