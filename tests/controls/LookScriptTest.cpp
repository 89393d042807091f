// The look rig at several frame rates: its poses, damping, the window of samples, the idle reset
// and its instance.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/LookScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "tests/support/GameHarness.h"

namespace tenring::test {
namespace {

// A rig with distinct poses on every side, stepped at a given frame rate.
class Rig {
 public:
  // With damping 1 the rig goes the whole way to its target pose in each frame, so tests of the
  // look value see no smoothing. The Min sides are given no rotation, and the pose cases expect
  // none.
  explicit Rig(int fps) : h(tr::test::HarnessOptions{1.0 / fps}) {
    tr::Object* o = tr::CreateObject("Look rig");
    look = o->AddComponent<LookScript>();
    look->positionNormal = {0, 0, 0};
    look->positionHorizMax = {1, 0, 0};
    look->positionHorizMin = {-1, 0, 0};
    look->positionVertMax = {0, 1, 0};
    look->positionVertMin = {0, -1, 0};
    look->eulerAnglesHorizMax = {0, 30, 0};
    look->eulerAnglesVertMax = {-20, 0, 0};
    look->sensitivity = 3.f;
    look->resetLookTime = 1.f;
    look->damping = 1.f;
  }
  void Seconds(double s) { h.StepSeconds(s); }

  GameHarness h;
  LookScript* look = nullptr;
};

TEST(LookScript, PosesBlendByTheLookValue) {
  Rig rig(60);
  struct Case {
    glm::vec2 look;
    glm::vec3 position;
    glm::vec3 euler;
  };
  // Rotations of both axes add in full, while a diagonal look gets half of each position. Half a
  // look gives half the rotation, 15 of 30 degrees, but 0.375 of the shift: position is not linear
  // in the look.
  const Case cases[] = {
      {{0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{1, 0}, {1, 0, 0}, {0, 30, 0}},
      {{0, 1}, {0, 1, 0}, {-20, 0, 0}},
      {{-1, 0}, {-1, 0, 0}, {0, 0, 0}},
      {{0, -1}, {0, -1, 0}, {0, 0, 0}},
      {{1, 1}, {0.5f, 0.5f, 0}, {-20, 30, 0}},
      {{0.5f, 0}, {0.5f * 0.75f, 0, 0}, {0, 15, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.look.x << ", " << c.look.y);
    glm::vec3 p, e;
    rig.look->TargetPose(c.look, p, e);
    EXPECT_NEAR(glm::length(p - c.position), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(e - c.euler), 0.f, 1e-4f);
  }
}

TEST(LookScript, DampingCoversItsShareEachSixtiethOfASecondAtEveryRate) {
  for (const int fps : {30, 60, 144}) {
    SCOPED_TRACE(fps);
    Rig rig(fps);
    rig.look->damping = 0.1f;
    rig.look->targetLook = {1.f, 0.f};
    // Long enough that the idle reset cannot pull targetLook back while the damping is measured.
    rig.look->resetLookTime = 100.f;
    rig.Seconds(0.5);
    // 30 steps of 10 % at 60 fps, whatever the rate: 1 - 0.9^30 of the way.
    const float frames = static_cast<float>(std::ceil(0.5 * fps - 1e-9));
    // At 30 fps, 15 frames count as 15 x 60 / 30 = 30 sixtieths; at 144 fps, 72 frames do too. The
    // result is about 0.958 at each rate. The 1e-9 above keeps a product rounded just over a whole
    // number from adding a frame.
    const float expected = 1.f - std::pow(0.9f, frames * 60.f / static_cast<float>(fps));
    EXPECT_NEAR(rig.look->transform().localPosition().x, expected, 1e-3f);
    if (fps == 60) {
      EXPECT_NEAR(expected, 1.f - std::pow(0.9f, 30.f), 1e-6f);
    }
    rig.look->UpdateTransform(true);
    EXPECT_NEAR(rig.look->transform().localPosition().x, 1.f, 1e-6f) << "fast jumps there";
  }
}

TEST(LookScript, AnInjectedSampleMovesTheLookForTheWindowAndAsFarAtEveryRate) {
  float moved60 = 0.f;
  // 60 comes first because its result, ten frames of 0.001 or 0.01 in all, is the reference for
  // the other two rates.
  for (const int fps : {60, 30, 144}) {
    SCOPED_TRACE(fps);
    Rig rig(fps);
    rig.Seconds(0.5);  // the window full of idle samples
    rig.look->AddFakeInput({0.2f, 0.f});
    if (fps == 60) {
      // A tenth of the window's average for each of the next 10 frames: 0.02 x s x dt each.
      for (int i = 0; i < 10; ++i) {
        const float before = rig.look->targetLook.x;
        rig.h.Step();
        EXPECT_NEAR(rig.look->targetLook.x - before, 0.02f * 3.f / 60.f, 1e-6f) << "frame " << i;
      }
      const float held = rig.look->targetLook.x;
      rig.h.Step();
      EXPECT_EQ(rig.look->targetLook.x, held) << "out of the window: the look holds";
      moved60 = held;
    } else {
      // Longer than the window of ten frames at 60 fps, a sixth of a second, yet short of
      // resetLookTime: the look has stopped and is not yet reset.
      rig.Seconds(0.3);
      EXPECT_NEAR(rig.look->targetLook.x, moved60, 0.1f * moved60);
    }
  }
}

TEST(LookScript, AHeldAxisTurnsAtTheSameSpeedAtEveryRateAndTheLookResetsWhenIdle) {
  for (const int fps : {30, 60, 144}) {
    SCOPED_TRACE(fps);
    Rig rig(fps);
    rig.h.input().SetAxis("Horizontal", 0.5f);
    rig.Seconds(0.25);
    // Taken after a quarter second, when the window holds nothing but 0.5 samples and the speed is
    // steady: 0.5 x 3 x 0.2 s = 0.3.
    const float start = rig.look->targetLook.x;
    rig.Seconds(0.2);
    EXPECT_NEAR(rig.look->targetLook.x - start, 0.5f * 3.f * 0.2f, 0.02f);
    rig.h.input().SetAxis("Horizontal", 0.f);
    // 0.9 s is short of the one-second reset; the further 0.5 s goes past it.
    rig.Seconds(0.9);
    EXPECT_GT(rig.look->targetLook.x, 0.f) << "the look stays for resetLookTime";
    rig.Seconds(0.5);
    EXPECT_EQ(rig.look->targetLook.x, 0.f);
    EXPECT_LE(rig.look->QueuedSamples(), static_cast<std::size_t>(fps)) << "the window stays bounded";
  }
}

TEST(LookScript, ABurstOfInjectionsStaysBounded) {
  Rig rig(60);
  for (int i = 0; i < 10000; ++i) rig.look->AddFakeInput({1.f, 1.f});
  EXPECT_LE(rig.look->QueuedSamples(), LookScript::MAX_SAMPLES);
  rig.h.Step();
  EXPECT_LE(std::abs(rig.look->targetLook.x), 1.f);
}

TEST(LookScript, TheInstanceReadsAsNoneOnceItsRigIsDestroyed) {
  Rig rig(60);
  EXPECT_EQ(LookScript::Instance(), rig.look);
  // After the step rig.look points to a destroyed component, so the test goes on through
  // Instance() and a second component, which must take its place.
  tr::Destroy(&rig.look->object());
  rig.h.Step();
  EXPECT_EQ(LookScript::Instance(), nullptr) << "a second visit must not find the old rig";
  tr::Object* again = tr::CreateObject("Look rig");
  auto* fresh = again->AddComponent<LookScript>();
  EXPECT_EQ(LookScript::Instance(), fresh);
}

}  // namespace
}  // namespace tenring::test
