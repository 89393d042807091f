// The engine-wide random generator: seeding, bounds, and scripted draws.
#include <set>

#include "tests/platform/core/TestEngine.h"

namespace tr::test {
namespace {

using RandomTest = EngineTest;

std::vector<float> Draws(int n) {
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::Range(-5.f, 5.f));
  for (int i = 0; i < n; ++i) out.push_back(static_cast<float>(Random::Range(0, 1000)));
  return out;
}

TEST_F(RandomTest, ASeedGivesTheSameSequence) {
  Random::Seed(1234);
  const auto first = Draws(50);
  Random::Seed(1234);
  EXPECT_EQ(Draws(50), first);
  Random::Seed(1235);
  EXPECT_NE(Draws(50), first);

  // An engine seeded through its config draws the same as a seeded generator.
  engine = nullptr;
  engine = std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = 1.0 / 60, .seed = 1234});
  EXPECT_EQ(Draws(50), first);
}

TEST_F(RandomTest, ScriptedUnitsMapOntoBothBoundsOfAFloatDraw) {
  struct Case {
    float min, max, u, expected;
  };
  const std::vector<Case> cases = {
      {0.f, 1.f, 0.f, 0.f},     {0.f, 1.f, 1.f, 1.f},
      {0.1f, 0.3f, 1.f, 0.3f},  {0.1f, 0.3f, 0.f, 0.1f},
      {-2.f, 6.f, 0.5f, 2.f},   {0.7f, 0.9f, 1.f, 0.9f},
      {-0.3f, 0.7f, 1.f, 0.7f}, {1e6f, 1e6f + 64, 1.f, 1e6f + 64},
      {5.f, 5.f, 0.7f, 5.f},    {0.f, 1.f, 1.5f, 1.f},
      {0.f, 1.f, -0.5f, 0.f},  // script values are clamped to [0, 1]
      {3.f, 1.f, 1.f, 1.f},    // reversed bounds: u = 1 still gives max
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " u=" + std::to_string(c.u));
    Random::Script({c.u});
    EXPECT_TRUE(Random::Scripted());
    EXPECT_EQ(Random::Range(c.min, c.max), c.expected);  // exactly: a draw on a bound is a bound
    EXPECT_FALSE(Random::Scripted());
  }
  Random::Script({0.f, 1.f});
  EXPECT_EQ(Random::Value(), 0.f);
  EXPECT_EQ(Random::Value(), 1.f);
}

TEST_F(RandomTest, IntegerDrawsStayBelowTheUpperBound) {
  struct Case {
    int min, max;
    float u;
    int expected;
  };
  const std::vector<Case> cases = {
      {0, 10, 0.f, 0},  {0, 10, 1.f, 9}, {0, 10, 0.999f, 9}, {0, 10, 0.5f, 5}, {-3, 3, 1.f, 2},
      {-3, 3, 0.f, -3}, {7, 8, 1.f, 7},  {4, 4, 1.f, 4},     {9, 2, 0.5f, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " u=" + std::to_string(c.u));
    Random::ClearScript();
    Random::Script({c.u});
    EXPECT_EQ(Random::Range(c.min, c.max), c.expected);
  }
  Random::ClearScript();
  // Unscripted, the whole range [min, max) comes out and nothing else.
  Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(-2, 3));
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  for (int i = 0; i < 2000; ++i) {
    const float f = Random::Range(2.f, 3.f);
    ASSERT_GE(f, 2.f);
    ASSERT_LE(f, 3.f);
  }
}

TEST_F(RandomTest, TheGeneratorTakesOverWhenTheScriptRunsOut) {
  Random::Seed(99);
  const float unscripted = Random::Value();
  Random::Seed(99);
  Random::Script({0.25f});
  EXPECT_EQ(Random::Value(), 0.25f);
  EXPECT_EQ(Random::Value(), unscripted);  // the script used no generator state
}

}  // namespace
}  // namespace tr::test
