// The frame clock: scaled and unscaled delta, capping, time scale, frame count, fixed steps.
#include "tests/platform/core/TestEngine.h"

namespace tr::test {
namespace {

using TimeTest = EngineTest;

TEST_F(TimeTest, DeltaIsTheCappedRealDeltaTimesTheTimeScale) {
  struct Case {
    const char* name;
    double frame;  // the engine's fixed real delta
    float timeScale;
    float delta, unscaled;
  };
  // In the last row a 0.5 s frame is capped to 0.1 s, which is the unscaled delta, and half speed
  // makes that 0.05 s. Ten such frames give 0.5 s of scaled and 1.0 s of unscaled time.
  const std::vector<Case> cases = {
      {"a sixtieth", 1.0 / 60, 1.f, 1 / 60.f, 1 / 60.f}, {"slow motion", 1.0 / 60, 0.5f, 1 / 120.f, 1 / 60.f},
      {"fast forward", 0.05, 2.f, 0.1f, 0.05f},          {"stopped", 1.0 / 60, 0.f, 0.f, 1 / 60.f},
      {"a long stall is capped", 0.5, 1.f, 0.1f, 0.1f},  {"capped, then scaled", 0.5, 0.5f, 0.05f, 0.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning directly would build the new engine while the old one still lived; clearing the
    // pointer first keeps them apart.
    engine = nullptr;
    engine = std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = c.frame});
    // Set after the engine is built, because a new engine puts the scale back to 1.
    Time::SetTimeScale(c.timeScale);
    Step(10);
    EXPECT_FLOAT_EQ(Time::deltaTime(), c.delta);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.unscaled);
    EXPECT_NEAR(Time::time(), 10.0 * c.delta, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 10.0 * c.unscaled, 1e-5);
    EXPECT_EQ(Time::frameCount(), 10);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScale);
  }
}

TEST_F(TimeTest, ANewEngineStartsTheClockAgainAndTheScaleCannotGoNegative) {
  Time::SetTimeScale(0.25f);
  Step(5);
  engine = nullptr;
  engine = std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = 1.0 / 60});
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::time(), 0.0);
  EXPECT_EQ(Time::timeScale(), 1.f);
  Time::SetTimeScale(-2.f);
  EXPECT_EQ(Time::timeScale(), 0.f);
  engine->SetFixedDeltaTime(0.02);
  // The negative value above was clamped to 0, which would make the next delta 0 as well.
  Time::SetTimeScale(1.f);
  Step();
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
}

// Counts physics steps, and when in the frame they come.
struct PhysicsProbe : EngineSystem {
  int steps = 0;
  int inputs = 0;
  int renders = 0;
  int ends = 0;
  std::vector<bool> paused;
  int shutdowns = 0;
  float lastDt = 0.f;
  void DispatchInput() override {
    ++inputs;
    Journal().push_back("input");
  }
  void FixedStep(float dt) override {
    ++steps;
    lastDt = dt;
    Journal().push_back("physics");
  }
  void Render() override {
    ++renders;
    Journal().push_back("render");
  }
  void EndFrame() override { ++ends; }
  void OnPause(bool p) override { paused.push_back(p); }
  void Shutdown() override { ++shutdowns; }
};

TEST_F(TimeTest, PhysicsStepsEveryFiftiethOfAScaledSecond) {
  struct Case {
    const char* name;
    double frame;
    float timeScale;
    int frames;
    int steps;
  };
  // A step is 0.02 s of scaled time: 60 frames of 1/60 s make 1 s and 50 steps, or 0.5 s and 25
  // steps at half speed. One frame of 1/60 s, about 0.0167 s, is short of a step.
  const std::vector<Case> cases = {
      {"one second at 60 fps", 1.0 / 60, 1.f, 60, 50},
      {"one second at 50 fps", 1.0 / 50, 1.f, 50, 50},
      {"one second at 30 fps", 1.0 / 30, 1.f, 30, 50},
      {"half speed", 1.0 / 60, 0.5f, 60, 25},
      {"stopped", 1.0 / 60, 0.f, 60, 0},
      {"capped stalls", 1.0, 1.f, 10, 50},  // 10 frames of 0.1 s
      {"a few frames short of a step", 1.0 / 60, 1.f, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine = nullptr;
    engine = std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = c.frame});
    Time::SetTimeScale(c.timeScale);
    PhysicsProbe probe;
    engine->AddSystem(&probe);
    // A second registration that took effect would double the input count checked below.
    engine->AddSystem(&probe);  // once only
    Step(c.frames);
    EXPECT_EQ(probe.steps, c.steps);
    EXPECT_EQ(probe.inputs, c.frames);
    if (c.steps) {
      EXPECT_FLOAT_EQ(probe.lastDt, 0.02f);
    }
    // The probe is a local of this loop, so the engine must let go of it before it is destroyed.
    engine->RemoveSystem(&probe);
    Step();
    EXPECT_EQ(probe.inputs, c.frames);
  }
}

TEST_F(TimeTest, SystemsTakeTheirPlacesInTheFrame) {
  PhysicsProbe probe;
  engine->AddSystem(&probe);
  // A frame as long as a physics step gives exactly one "physics" line; at the fixture's 1/60 s
  // the first frame would have none.
  engine->SetFixedDeltaTime(0.02);
  Rec(Make("A"));
  Take();
  Step();
  EXPECT_EQ(Take(), (Lines{"input", "physics", "A.OnStart", "A.OnUpdate", "A.OnLateUpdate", "render"}));
  EXPECT_EQ(probe.ends, 1);
  engine->SetPaused(true);
  EXPECT_EQ(probe.paused, std::vector<bool>{true});
  engine->RemoveSystem(&probe);
  PhysicsProbe last;
  engine->AddSystem(&last);
  // Destroyed by hand while the system still exists, so that its shutdown count can be read
  // afterwards.
  engine = nullptr;
  EXPECT_EQ(last.shutdowns, 1);
}

}  // namespace
}  // namespace tr::test
