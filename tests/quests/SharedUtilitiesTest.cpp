// The anti-repeat picker and the comparison tests, with the random draws scripted.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Random.h"
#include "quests/IComparableExtensions.h"
#include "quests/PseudoRandom.h"

namespace {
using C = tenring::IComparableExtensions;
using tenring::PseudoRandom;
using Mode = C::CompareMode;

class SharedUtilities : public ::testing::Test {
 protected:
  // The random script is static state shared by the whole test program, so it is cleared even
  // after a failed assertion; draws left over would otherwise feed a later test.
  ~SharedUtilities() override { tr::Random::ClearScript(); }
};

// A new picker of `length`, fed the scripted unit draws; the picks and the weights after them.
struct Picks {
  int length;
  // With no units Next is not called, and the case checks only the starting weights.
  std::vector<float> units;
  std::vector<int> picks;
  std::vector<double> weights;
};
// A comparison and what it must give.
struct Compares {
  // Worked out while the table is being built, so the comparison has already run before the loop
  // below sets its trace.
  bool actual;
  bool expected;
};
struct EdgeCase {
  std::string what;
  std::variant<Picks, Compares> check;
};

TEST_F(SharedUtilities, EdgeCases) {
  // A pick gives its weight away in equal shares. From four weights of 1, picking 2 adds 1/3 to
  // each of the others, making 4/3. Picking 3 next shares out its 4/3 as 4/9 each: indices 0 and 1
  // reach 16/9, index 2 climbs from 0 to 4/9, and the sum is still 4.
  const double third = 4.0 / 3.0, ninth = 4.0 / 9.0, big = 16.0 / 9.0;
  const int two[] = {2, 3, 4};
  // Draws are fractions of the total. With four equal weights 0.6 means 2.4, which lies in the
  // third weight and gives index 2. The draws at exactly 0 and 1 matter most, because there a zero
  // weight at either end of the list has to be skipped.
  const std::vector<EdgeCase> cases = {
      {"a new picker of 4", Picks{4, {}, {}, {1, 1, 1, 1}}},
      {"a pick of 2 hands its weight to the others", Picks{4, {0.6f}, {2}, {third, third, 0, third}}},
      {"after 2, a draw on the total gives 3", Picks{4, {0.6f, 1.f}, {2, 3}, {big, big, ninth, 0}}},
      {"picks 2 then 0", Picks{4, {0.6f, 0.1f}, {2, 0}, {0, big, ninth, big}}},
      {"after 3, a draw on the total does not give 3 again",
       Picks{4, {0.9f, 1.f}, {3, 2}, {big, big, 0, ninth}}},
      {"a picker of 2 alternates, draws on both ends included", Picks{2, {0.f, 0.f, 1.f}, {0, 1, 0}, {0, 2}}},
      {"a picker of 1 always gives 0", Picks{1, {0.f, 0.5f, 1.f}, {0, 0, 0}, {1}}},
      {"InBetween(8, 0, 8) without borders", Compares{C::InBetween(8, 0, 8, Mode::ExcludeBorders), false}},
      {"InBetween(8, 0, 8) with the right border",
       Compares{C::InBetween(8, 0, 8, Mode::IncludeRightBorder), true}},
      {"InBetween(0, 0, 8) with the left border",
       Compares{C::InBetween(0, 0, 8, Mode::IncludeLeftBorder), true}},
      {"InBetween(0, 0, 8) with the right border only",
       Compares{C::InBetween(0, 0, 8, Mode::IncludeRightBorder), false}},
      {"InBetween(8, 0, 8) with the left border only",
       Compares{C::InBetween(8, 0, 8, Mode::IncludeLeftBorder), false}},
      {"InBetween(0, 0, 0) with both borders", Compares{C::InBetween(0, 0, 0, Mode::IncludeBorders), true}},
      {"InBetween(4.5, 4, 5) of floats", Compares{C::InBetween(4.5f, 4.f, 5.f, Mode::ExcludeBorders), true}},
      {"InBetween of texts",
       Compares{C::InBetween(std::string("b"), std::string("a"), std::string("c"), Mode::ExcludeBorders),
                true}},
      {"In(3, [2, 3, 4])", Compares{C::In(3, {2, 3, 4}), true}},
      {"In(1, [2, 3, 4])", Compares{C::In(1, {2, 3, 4}), false}},
      {"In(4, an array)", Compares{C::In(4, two), true}},
      {"In(1, [])", Compares{C::In(1, std::vector<int>{}), false}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (const auto* compare = std::get_if<Compares>(&c.check)) {
      EXPECT_EQ(compare->actual, compare->expected);
      continue;
    }
    const Picks& picks = std::get<Picks>(c.check);
    PseudoRandom picker(picks.length);
    // Exact equality is fine here, since small whole numbers have exact float values.
    EXPECT_EQ(picker.pSum, static_cast<float>(picks.length));
    std::vector<int> got;
    for (float u : picks.units) {
      // Scripted afresh before each pick, so every Next starts from its own unit.
      tr::Random::Script({u});
      got.push_back(picker.Next());
    }
    EXPECT_EQ(got, picks.picks);
    // Fatal on a mismatch, because the loop below indexes both lists with one counter.
    ASSERT_EQ(picker.p.size(), picks.weights.size());
    for (size_t i = 0; i < picks.weights.size(); ++i)
      EXPECT_NEAR(picker.p[i], picks.weights[i], 1e-6) << "weight " << i;
    EXPECT_EQ(picker.pSum, static_cast<float>(picks.length)) << "the range of the draw never changes";
  }
}

// Over a long run the float weights drift off pSum and some draws land exactly on it; neither may
// bring back the index just picked.
TEST_F(SharedUtilities, PickerNeverRepeatsOverAMillionDraws) {
  // A picker of 2 only ever holds the weights 0 and 2, which add up exactly.
  for (auto [length, drifts] : {std::pair{2, false}, {3, true}, {4, true}, {10, true}}) {
    SCOPED_TRACE("picker of " + std::to_string(length));
    PseudoRandom picker(length);
    std::vector<int> seen(static_cast<size_t>(length), 0);
    // Starting at -1, which no pick can equal, keeps the first draw from counting as a repeat.
    int previous = -1, repeats = 0, onTotal = 0, drifted = 0;
    unsigned state = 12345u;
    for (int draw = 0; draw < 1'000'000; ++draw) {
      // Unsigned overflow wraps by definition, so the fixed start value gives the same sequence on
      // every run. The top 24 bits fit a float exactly, and dividing by 2^24 keeps u below 1.
      state = state * 1664525u + 1013904223u;
      // Every eighth draw lands exactly on the total, every eighth a hair below it.
      float u = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
      if (draw % 8 == 3) u = 1.f;
      if (draw % 8 == 5) u = std::nextafter(1.f, 0.f);
      onTotal += u == 1.f;
      // Summed in double so that the addition itself hides or adds no rounding; a difference from
      // pSum then comes from the float weights.
      double total = 0.0;
      for (float w : picker.p) total += w;
      drifted += total != static_cast<double>(picker.pSum);
      tr::Random::Script({u});
      const int pick = picker.Next();
      // Both bounds are fatal because the pick indexes seen a few lines down.
      ASSERT_GE(pick, 0);
      ASSERT_LT(pick, length);
      repeats += pick == previous;
      ++seen[static_cast<size_t>(pick)];
      previous = pick;
    }
    EXPECT_EQ(repeats, 0);
    EXPECT_GT(onTotal, 0);
    if (drifts) {
      EXPECT_GT(drifted, 0) << "the run should reach weights whose float sum is off the total";
    }
    // Half of an even share is the floor: for a picker of 10 that is 50,000 of the million draws.
    // An index whose weight got stuck at zero would fall below it.
    for (int i = 0; i < length; ++i)
      EXPECT_GT(seen[static_cast<size_t>(i)], 1'000'000 / length / 2) << "index " << i;
  }
}

// In a debug build the block must die with the given message. With NDEBUG defined the macro just
// runs the block, so the inner checks count: a length of 0 then behaves as a picker of 1, and
// draws on both ends of the range give index 0.
TEST_F(SharedUtilities, EmptyPickerIsRefusedAndNeverIndexesOutOfRange) {
  EXPECT_DEBUG_DEATH(
      {
        PseudoRandom picker(0);
        tr::Random::Script({1.f, 0.f});
        EXPECT_EQ(picker.Next(), 0);
        EXPECT_EQ(picker.Next(), 0);
        EXPECT_EQ(picker.p.size(), 1u);
      },
      "PseudoRandom needs at least one index");
}

}  // namespace
