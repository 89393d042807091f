// Forces in each mode, and the explosion that breaks a can.
#include <cmath>
#include <string>

#include "tests/platform/physics/PhysicsFixture.h"

namespace tr::test {
namespace {

using ForceTest = PhysicsTest;

TEST_F(ForceTest, EachModeChangesVelocityByItsRule) {
  struct Case {
    ForceMode mode;
    const char* what;
    glm::vec3 before;  // velocity right after AddForce, before any step
    glm::vec3 after;   // after one step
  };
  // Mass 2, a vector of (4, 0, 0).
  const Case cases[] = {
      {ForceMode::Force, "force", {0, 0, 0}, {4.f * DT / 2.f, 0, 0}},
      {ForceMode::Acceleration, "acceleration", {0, 0, 0}, {4.f * DT, 0, 0}},
      {ForceMode::Impulse, "impulse", {2, 0, 0}, {2, 0, 0}},
      {ForceMode::VelocityChange, "velocity change", {4, 0, 0}, {4, 0, 0}},
  };
  for (const auto& c : cases) {
    Rigidbody* body = Ball(c.what, glm::vec3(0.f), 2.f);
    body->AddForce(glm::vec3(4.f, 0.f, 0.f), c.mode);
    ExpectNear(body->velocity(), c.before, 1e-6f, c.what);
    Step(1);
    ExpectNear(body->velocity(), c.after, 1e-6f, c.what);
    Step(3);
    ExpectNear(body->velocity(), c.after, 1e-6f, std::string(c.what) + ": a force lasts one step");
    DestroyNow(&body->object());
  }
}

TEST_F(ForceTest, ExplosionFallsOffLinearlyToTheRadiusAndActsForOneStep) {
  const float force = 100000.f, radius = 1.f, mass = 100.f;
  const glm::vec3 centre(2.f, 1.f, -3.f);
  const glm::vec3 away = glm::normalize(glm::vec3(1.f, 2.f, -2.f));
  const float fullDeltaV = force * DT / mass;  // 20 m/s at the centre
  struct Case {
    float distance;
    float share;  // of the full force
  };
  const Case cases[] = {{0.1f, 0.9f}, {0.5f, 0.5f}, {0.75f, 0.25f}, {1.f, 0.f}, {1.5f, 0.f}, {30.f, 0.f}};
  for (const auto& c : cases) {
    Rigidbody* piece = Ball("Fragment", centre + away * c.distance, mass);
    piece->AddExplosionForce(force, centre, radius);
    EXPECT_EQ(piece->velocity(), glm::vec3(0.f)) << "a force waits for the step";
    Step(1);
    const std::string what = "at " + std::to_string(c.distance);
    ExpectNear(piece->velocity(), away * (fullDeltaV * c.share), 1e-3f, what);
    Step(2);
    ExpectNear(piece->velocity(), away * (fullDeltaV * c.share), 1e-3f, what + ", later steps add nothing");
    DestroyNow(&piece->object());
  }
}

TEST_F(ForceTest, ExplosionPushesFromTheCentreOfMassNotTheObjectOrigin) {
  Object* o = Make("Piece", glm::vec3(0.f));
  o->AddComponent<BoxCollider>()->SetCenter({0.f, 0.f, 0.5f});
  auto* body = o->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->AddExplosionForce(1000.f, glm::vec3(0.f, 0.f, 0.25f), 1.f);  // origin behind, centre of mass ahead
  Step(1);
  EXPECT_GT(body->velocity().z, 0.f);
  EXPECT_NEAR(body->velocity().z, 1000.f * 0.75f * DT, 1e-3f);
}

TEST_F(ForceTest, ForcesAreIgnoredWhereTheyCannotAct) {
  Rigidbody* frozen = Ball("Frozen", glm::vec3(0.f));
  frozen->SetKinematic(true);
  frozen->AddExplosionForce(1000.f, glm::vec3(0.f, -0.5f, 0.f), 1.f);
  frozen->AddForce(glm::vec3(10.f), ForceMode::VelocityChange);

  Rigidbody* outside = Ball("Outside", glm::vec3(5.f, 0.f, 0.f));
  outside->object().SetActive(false);
  outside->AddExplosionForce(1000.f, glm::vec3(5.f, -0.5f, 0.f), 1.f);
  outside->object().SetActive(true);

  // Right at the centre there is no direction to push in; nothing breaks.
  Rigidbody* centred = Ball("Centred", glm::vec3(10.f, 0.f, 0.f));
  centred->AddExplosionForce(1000.f, glm::vec3(10.f, 0.f, 0.f), 1.f);
  centred->AddExplosionForce(1000.f, glm::vec3(10.f, -0.5f, 0.f), 0.f);  // no radius
  centred->AddForce(glm::vec3(std::nanf(""), 0.f, 0.f));

  Step(2);
  for (Rigidbody* b : {frozen, outside, centred}) {
    EXPECT_EQ(b->velocity(), glm::vec3(0.f)) << b->object().name();
    EXPECT_FALSE(std::isnan(b->transform().position().x)) << b->object().name();
  }
}

// A can piece hit by a shot: given a body at run time, then blown away from the hit point.
TEST_F(ForceTest, HitPieceFliesAwayFromTheHitPoint) {
  Box("Shelf", glm::vec3(0.f, 0.f, 0.f), glm::vec3(4.f, 0.2f, 1.f));
  BoxCollider* piece = Box("10", glm::vec3(0.f, 0.3f, 0.f), glm::vec3(0.2f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f, 0.3f, -5.f), glm::vec3(0.f, 0.f, 1.f), INFINITY, hit));
  ASSERT_EQ(hit.collider.Get(), piece);
  piece->object().SetName("Fragment");
  auto* body = piece->object().AddComponent<Rigidbody>();
  body->SetMass(100.f);
  body->AddExplosionForce(100000.f, hit.point, 1.f);
  Step(1);
  // 0.1 from the centre of mass: 90 % of 20 m/s, straight back along the shot.
  EXPECT_NEAR(body->velocity().z, 18.f, 1e-2f);
  Step(10);
  EXPECT_GT(piece->transform().position().z, 1.f);
}

}  // namespace
}  // namespace tr::test
