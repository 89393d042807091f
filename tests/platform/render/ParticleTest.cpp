/*
 * Steps ParticleSystem components in a headless engine at 60 frames a second and checks how many
 * particles live, where they are and whether a system is playing. MakeSystem sets the rate and
 * lifetime, and StepSeconds turns seconds into whole frames, from which the expected counts
 * follow. A system starts when it is enabled with playOnAwake set, or by a call to Play.
 */
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "tests/platform/render/RenderFixture.h"

namespace tr::test {
namespace {

class ParticleTest : public RenderFixture {
 protected:
  ParticleSystem* MakeSystem(float rate, float lifetime, bool playOnAwake = true) {
    Object* o = Make("Smoke");
    auto* p = o->AddComponent<ParticleSystem>();
    // Enabling a playOnAwake system starts it, so the component is switched off while its fields
    // are set and starts with the final values.
    p->SetEnabled(false);
    p->emissionRate = rate;
    p->startLifetime = lifetime;
    p->duration = 5.f;
    p->playOnAwake = playOnAwake;
    p->SetEnabled(true);
    return p;
  }
};

TEST_F(ParticleTest, EmissionRateAndLifetimeSetTheCount) {
  struct Case {
    float rate, lifetime;
    double seconds;
    int expected;
  };
  // While nothing has died the count is rate times seconds, such as 10 * 2.5 = 25. In the fourth
  // row an age of 31/60 = 0.517 s is past the 0.505 s lifetime, so ages stop at 30/60.
  const Case cases[] = {
      {10, 100, 1.0, 10},  // all still alive
      {10, 100, 2.5, 25},    {30, 100, 0.5, 15},
      {60, 0.505f, 2.0, 31},  // steady state: one a frame, each lives 31 frames (ages 0 to 30/60)
      {0, 100, 1.0, 0},      {600, 100, 1.0 / 60.0, 10},  // several per frame
  };
  for (const Case& c : cases) {
    ParticleSystem* p = MakeSystem(c.rate, c.lifetime);
    StepSeconds(c.seconds);
    EXPECT_EQ(p->particleCount(), c.expected)
        << c.rate << "/s, lifetime " << c.lifetime << ", " << c.seconds << " s";
    DestroyNow(&p->object());
  }
}

TEST_F(ParticleTest, ABurstAtTheStartShowsInTheFramePlayIsCalled) {
  ParticleSystem* flash = MakeSystem(0, 0.2f, false);
  // Times count from Play: 15 frames reach 0.25 s, past the first burst's 0.2 s life, and 18 more
  // reach 0.55 s, just after the second burst.
  flash->bursts = {{0.f, 6}, {0.5f, 3}};
  EXPECT_FALSE(flash->isPlaying());
  flash->Play();
  EXPECT_TRUE(flash->isPlaying());
  EXPECT_EQ(flash->particleCount(), 6);  // drawable this very frame
  StepSeconds(0.25);
  EXPECT_EQ(flash->particleCount(), 0);  // lived 0.2 s
  StepSeconds(0.3);
  EXPECT_EQ(flash->particleCount(), 3);  // the second burst, 0.05 s old
}

TEST_F(ParticleTest, StopLetsParticlesPlayOutOrClearsThem) {
  ParticleSystem* p = MakeSystem(20, 1.f);
  StepSeconds(0.5);
  const int alive = p->particleCount();
  ASSERT_EQ(alive, 10);
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  engine->Step();
  EXPECT_EQ(p->particleCount(), alive);  // no new ones, old ones still there
  StepSeconds(1.0);
  EXPECT_EQ(p->particleCount(), 0);
  p->Play();
  StepSeconds(0.5);
  p->Stop(true);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleTest, AFinishedOneShotRunsItsStopAction) {
  ParticleSystem* smoke = MakeSystem(50, 0.3f);
  smoke->looping = false;
  smoke->duration = 0.2f;
  smoke->stopAction = ParticleStopAction::Destroy;
  // Held as a Ref because the stop action destroys the object, after which the raw smoke pointer
  // must not be used.
  const Ref<Object> object = smoke->object().Self();
  StepSeconds(0.25);
  EXPECT_TRUE(smoke->isPlaying());  // its particles still live
  EXPECT_FALSE(smoke->isEmitting());
  const int count = smoke->particleCount();
  // 50 a second for 0.2 s makes about 10, with one allowed for rounding; the last dies at about
  // 0.5 s, before the check at 0.65 s.
  EXPECT_GE(count, 9);
  EXPECT_LE(count, 10);
  StepSeconds(0.4);
  EXPECT_FALSE(object.IsAlive());
}

TEST_F(ParticleTest, ParticlesLeaveAlongForwardFallAndFadeOnScaledTime) {
  Object* o = Make("Muzzle", {0, 1, 0}, {0, 90, 0});  // forward is +X
  auto* p = o->AddComponent<ParticleSystem>();
  p->emissionRate = 0;
  p->coneAngle = 0;
  p->startSpeed = 10;
  p->startLifetime = 10;
  p->gravityModifier = 1;
  p->Emit(1);
  StepSeconds(0.5);
  ASSERT_EQ(p->particleCount(), 1);
  const Particle& q = p->Particles()[0];
  EXPECT_NEAR(q.position.x, 5.f, 0.01f);
  EXPECT_NEAR(q.position.z, 0.f, 0.01f);
  EXPECT_LT(q.velocity.y, -4.5f);  // about -g/2 after half a second
  EXPECT_LT(q.position.y, 1.f);
  // Half a second of a 10 s life leaves 1 - 0.5 / 10 of the alpha.
  EXPECT_NEAR(q.color.a, 0.95f, 0.01f);

  Time::SetTimeScale(0.f);
  const glm::vec3 before = q.position;
  StepSeconds(0.5);
  EXPECT_EQ(p->Particles()[0].position, before);
  Time::SetTimeScale(1.f);
}

TEST_F(ParticleTest, ParticlesDrawFromTheirOwnGeneratorNotTheGames) {
  Random::Seed(42);
  Random::Value();
  const float expected = Random::Value();
  Random::Seed(42);
  ParticleSystem* a = MakeSystem(100, 10);
  a->seed = 7;
  ParticleSystem* b = MakeSystem(100, 10);
  b->seed = 7;
  // Both began playing before their seed was set, so they are cleared and started again from the
  // same seed.
  a->Stop(true);
  b->Stop(true);
  a->Play();
  b->Play();
  StepSeconds(0.5);
  // Stands for the draw skipped above; a particle that drew from Random would have shifted the
  // sequence and changed the next value.
  Random::Value();
  EXPECT_EQ(Random::Value(), expected);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  ASSERT_GT(a->particleCount(), 0);
  for (int i = 0; i < a->particleCount(); ++i)
    EXPECT_EQ(a->Particles()[static_cast<size_t>(i)].velocity,
              b->Particles()[static_cast<size_t>(i)].velocity);
}

TEST_F(ParticleTest, DisablingClearsAndEnablingPlaysOnAwakeAgain) {
  ParticleSystem* p = MakeSystem(20, 10);
  StepSeconds(0.5);
  p->object().SetActive(false);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
  p->object().SetActive(true);
  EXPECT_TRUE(p->isPlaying());
  ParticleSystem* idle = MakeSystem(20, 10, false);
  StepSeconds(0.5);
  EXPECT_EQ(idle->particleCount(), 0);
}

}  // namespace
}  // namespace tr::test
