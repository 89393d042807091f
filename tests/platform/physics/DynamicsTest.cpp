// Bodies under gravity, contacts, kinematic bodies, velocities, bodies added and removed at run time.
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "tests/platform/physics/PhysicsFixture.h"

namespace tr::test {
namespace {

using DynamicsTest = PhysicsTest;

TEST_F(DynamicsTest, FallsOneFixedStepPerStepAndLandsOnABox) {
  Box("Ground", glm::vec3(0.f), glm::vec3(10.f, 1.f, 10.f));  // top face at y = 0.5
  Rigidbody* ball = Ball("Ball", glm::vec3(0.f, 5.f, 0.f), 1.f, /*gravity=*/true);

  // Semi-implicit Euler at exactly 0.02 s: after k steps v = -g k dt, y = y0 - g dt² k(k+1)/2.
  Step(10);
  EXPECT_EQ(world->stepCount(), 10);
  EXPECT_NEAR(ball->velocity().y, -9.81f * 10 * DT, 1e-4f);
  // For k = 10, k(k+1)/2 = 55, so the drop is 9.81 * 0.0004 * 55, about 0.216, and y is about
  // 4.784. Moving with the old velocity instead of the new one would give 45 in place of 55 and
  // fail.
  EXPECT_NEAR(ball->transform().position().y, 5.f - 9.81f * DT * DT * 55.f, 1e-4f);

  Step(200);
  // The box top at 0.5 plus the ball's radius of 0.5 gives 1; the tolerance leaves room for the
  // small overlap or gap of a resting contact.
  EXPECT_NEAR(ball->transform().position().y, 1.f, 0.03f) << "resting on the box top";
  EXPECT_NEAR(ball->transform().position().x, 0.f, 1e-3f);
  EXPECT_LT(glm::length(ball->velocity()), 0.05f);
}

TEST_F(DynamicsTest, TimeScaleZeroStopsTheWorld) {
  Rigidbody* ball = Ball("Ball", glm::vec3(0.f, 5.f, 0.f), 1.f, true);
  Time::SetTimeScale(0.f);
  Step(10);
  // The scale is set through a static call, so it is put back before the checks.
  Time::SetTimeScale(1.f);
  EXPECT_EQ(world->stepCount(), 0);
  // Exact comparison is right here: with no step taken, nothing may write the pose.
  EXPECT_EQ(ball->transform().position().y, 5.f);
}

// The same scene run twice gives bit-identical poses.
TEST(DynamicsDeterminism, SameSceneSamePoses) {
  // Each call builds its own engine and world and tears them down on return, so the second run
  // also shows that nothing carries over from the first. The world is declared after the engine
  // and is therefore destroyed before it.
  auto run = [] {
    Engine engine(EngineConfig{.headless = true, .fixedDeltaTime = Time::FIXED_DELTA});
    PhysicsWorld world;
    CreateObject("Ground")->AddComponent<BoxCollider>()->SetSize(glm::vec3(20.f, 1.f, 20.f));
    std::vector<Object*> crates;
    for (int i = 0; i < 6; ++i) {
      Object* o = CreateObject("Crate");
      // Each crate is shifted and turned a little more than the one below, so the pile tumbles and
      // the comparison covers contacts and rotation, not just free fall.
      o->transform().SetPosition(glm::vec3(0.3f * i, 1.f + 1.1f * i, 0.1f * i));
      o->transform().SetEulerAngles(glm::vec3(10.f * i, 20.f * i, 0.f));
      o->AddComponent<BoxCollider>();
      o->AddComponent<Rigidbody>()->SetAngularVelocity(glm::vec3(0.f, 1.f, 0.f));
      crates.push_back(o);
    }
    engine.StepFrames(120);
    std::vector<float> out;
    for (Object* o : crates) {
      glm::vec3 p = o->transform().position();
      glm::quat r = o->transform().rotation();
      // Seven floats per crate, 42 for the six.
      out.insert(out.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z});
    }
    return out;
  };
  const auto first = run();
  // The vectors are compared without a tolerance; a difference in the last bit of one float is a
  // failure.
  EXPECT_EQ(first, run());
}

TEST_F(DynamicsTest, KinematicBodyStaysStillFollowsItsObjectAndReadsZeroVelocity) {
  Rigidbody* platform = Ball("Platform", glm::vec3(0.f, 2.f, 0.f), 1.f, true);
  platform->SetKinematic(true);
  // Both a velocity and an impulse are tried on the kinematic body; neither may move it or show up
  // in velocity().
  platform->SetVelocity(glm::vec3(3.f, 0.f, 0.f));
  platform->AddForce(glm::vec3(0.f, 100.f, 0.f), ForceMode::Impulse);
  Step(30);
  EXPECT_EQ(platform->transform().position(), glm::vec3(0.f, 2.f, 0.f));
  EXPECT_EQ(platform->velocity(), glm::vec3(0.f));
  EXPECT_EQ(platform->angularVelocity(), glm::vec3(0.f));

  // Moved from code: it is where its object is, for rays and for bodies landing on it.
  platform->transform().SetPosition(glm::vec3(5.f, 1.f, 0.f));
  RaycastHit hit;
  // No step runs between SetPosition and this ray, so the query itself has to see the new pose.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(5.f, 10.f, 0.f), glm::vec3(0.f, -1.f, 0.f), INFINITY, hit));
  // The ball shape has radius 0.5, so its top is at 1 + 0.5 = 1.5.
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
  Rigidbody* ball = Ball("Ball", glm::vec3(5.f, 3.f, 0.f), 1.f, true);
  Step(100);
  // Two radii above the platform's centre: 1 + 0.5 + 0.5 = 2.
  EXPECT_NEAR(ball->transform().position().y, 2.f, 0.03f);
  EXPECT_EQ(platform->transform().position(), glm::vec3(5.f, 1.f, 0.f));
}

TEST_F(DynamicsTest, FreezingAMovingBodyThenReleasingIt) {
  Rigidbody* piece = Ball("Piece", glm::vec3(0.f, 10.f, 0.f), 100.f, true);
  piece->SetVelocity(glm::vec3(4.f, 0.f, 0.f));
  Step(5);
  // Stopped and made kinematic, the way a broken target is frozen before it vanishes.
  piece->SetVelocity(glm::vec3(0.f));
  // The velocity is cleared while the body is still dynamic; the checks after release depend on it
  // starting from rest.
  piece->SetKinematic(true);
  const glm::vec3 frozen = piece->transform().position();
  Step(20);
  EXPECT_EQ(piece->transform().position(), frozen);

  piece->SetKinematic(false);
  EXPECT_EQ(piece->velocity(), glm::vec3(0.f)) << "released from rest";
  Step(10);
  EXPECT_LT(piece->transform().position().y, frozen.y);
  // The earlier 4 m/s along x must not come back on release; gravity alone moves the piece.
  EXPECT_NEAR(piece->transform().position().x, frozen.x, 1e-5f);
}

TEST_F(DynamicsTest, VelocityAndAngularVelocityTakeEffectAtOnce) {
  Rigidbody* shell = Ball("Shell", glm::vec3(1.f, 2.f, 3.f));
  // Without this, drag would slow the spin and the turn after one second would fall short of 90
  // degrees.
  shell->SetAngularDrag(0.f);
  shell->SetVelocity(glm::vec3(2.f, -1.f, 0.5f));
  shell->SetAngularVelocity(glm::vec3(0.f, glm::half_pi<float>(), 0.f));
  EXPECT_EQ(shell->velocity(), glm::vec3(2.f, -1.f, 0.5f));
  EXPECT_EQ(shell->angularVelocity(), glm::vec3(0.f, glm::half_pi<float>(), 0.f));

  Step(50);  // one second
  // 50 steps of 0.02 s make one second, so the position moves by exactly one velocity: (1+2, 2-1,
  // 3+0.5).
  ExpectNear(shell->transform().position(), glm::vec3(3.f, 1.f, 3.5f), 1e-4f);
  // A quarter turn about +Y takes forward (+Z) to +X.
  ExpectNear(shell->transform().forward(), glm::vec3(1.f, 0.f, 0.f), 1e-3f);
  ExpectNear(shell->velocity(), glm::vec3(2.f, -1.f, 0.5f), 1e-5f);
}

TEST_F(DynamicsTest, VelocitySetBeforeTheBodyIsActiveIsKept) {
  Object* o = Make("Shell", glm::vec3(0.f));
  o->SetActive(false);
  o->AddComponent<SphereCollider>();
  auto* body = o->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetVelocity(glm::vec3(0.f, 0.f, 10.f));
  // The velocity was set with no simulated body behind it, so the component has to hold it until
  // activation.
  EXPECT_FALSE(body->IsInWorld());
  o->SetActive(true);
  EXPECT_EQ(body->velocity(), glm::vec3(0.f, 0.f, 10.f));
  Step(5);
  // 10 m/s over 5 * 0.02 s is 1 m.
  EXPECT_NEAR(o->transform().position().z, 1.f, 1e-4f);
}

TEST_F(DynamicsTest, MovingADynamicBodyFromCodeTeleportsItKeepingItsVelocity) {
  Rigidbody* ball = Ball("Ball", glm::vec3(0.f));
  ball->SetVelocity(glm::vec3(1.f, 0.f, 0.f));
  Step(1);
  ball->transform().SetPosition(glm::vec3(0.f, 50.f, 0.f));
  Step(1);
  // The first step's x movement is overwritten by the teleport, so x is one step of 1 m/s, 0.02,
  // and not 0.04.
  ExpectNear(ball->transform().position(), glm::vec3(DT, 50.f, 0.f), 1e-5f);
}

// Can pieces and dropped magazines get their body at run time, on an object that already has
// its collider.
TEST_F(DynamicsTest, BodyAddedAtRunTimeTakesOverTheCollider) {
  Object* can = Make("Can", glm::vec3(0.f, 2.f, 0.f));
  // The piece is a child of the can, so the later checks can tell the falling part from the parent
  // that must stay put.
  BoxCollider* piece = Box("10", glm::vec3(0.f, 2.f, 0.f), glm::vec3(0.2f), can);
  piece->object().SetTag("target");
  Step(3);
  // With no Rigidbody on the piece or its parent, the collider is static.
  EXPECT_EQ(piece->attachedRigidbody(), nullptr);

  auto* body = piece->object().AddComponent<Rigidbody>();
  body->SetMass(100.f);
  EXPECT_EQ(piece->attachedRigidbody(), body);
  EXPECT_EQ(body->colliders(), std::vector<Collider*>{piece});
  // The existing collider moves over to the new body; registering it a second time would make this
  // 2.
  EXPECT_EQ(world->colliderCount(), 1);

  Step(10);
  // Ten steps of free fall cover about 0.216, well past the 0.1 asked for.
  EXPECT_LT(piece->transform().position().y, 2.f - 0.1f) << "the piece falls";
  EXPECT_EQ(can->transform().position(), glm::vec3(0.f, 2.f, 0.f)) << "its parent does not";
  RaycastHit hit;
  // The ray is aimed at the piece's current position, so a shape left behind at the old place
  // would not pass for the moving one.
  ASSERT_TRUE(Physics::Raycast(piece->transform().position() + glm::vec3(0.f, 0.f, -5.f),
                               glm::vec3(0.f, 0.f, 1.f), 10.f, hit));
  EXPECT_EQ(hit.collider.Get(), piece);
  EXPECT_EQ(hit.rigidbody(), body);
  EXPECT_EQ(hit.object()->tag(), "target");
}

TEST_F(DynamicsTest, BodyWithoutCollidersStillFalls) {
  Object* magazine = Make("Magazine", glm::vec3(0.f, 3.f, 0.f));
  auto* body = magazine->AddComponent<Rigidbody>();
  body->SetAngularVelocity(glm::vec3(1.f, 2.f, 3.f));
  Step(10);
  // The same free fall as with a collider: 55 is 10 * 11 / 2.
  EXPECT_NEAR(magazine->transform().position().y, 3.f - 9.81f * DT * DT * 55.f, 1e-4f);
  // The spin starts at sqrt(14), about 3.74 rad/s, and must largely survive, so a body without
  // shapes still needs usable rotation.
  EXPECT_GT(glm::length(body->angularVelocity()), 1.f);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.f, 10.f, 0.f), glm::vec3(0.f, -1.f, 0.f), INFINITY, hit));
}

TEST_F(DynamicsTest, BodyIsMadeOfTheCollidersOfItsObjectAndChildren) {
  Object* root = Make("Shell", glm::vec3(0.f, 5.f, 0.f));
  // Here the body comes first and the colliders join it later, the reverse of adding a body at run
  // time.
  auto* body = root->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  BoxCollider* left = Box("Left", glm::vec3(-1.f, 5.f, 0.f), glm::vec3(1.f), root);
  BoxCollider* right = Box("Right", glm::vec3(3.f, 5.f, 0.f), glm::vec3(1.f), root);
  // The list is compared in order: colliders appear in the order they were added.
  EXPECT_EQ(body->colliders(), (std::vector<Collider*>{left, right}));
  // Equal volumes: the centre of mass lies half way.
  ExpectNear(body->worldCenterOfMass(), glm::vec3(1.f, 5.f, 0.f), 1e-5f);

  // Each part answers for itself in a ray hit.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(3.f, 5.f, -10.f), glm::vec3(0.f, 0.f, 1.f), INFINITY, hit));
  // Both parts belong to one body, yet the hit must name the part struck and not just the body.
  EXPECT_EQ(hit.collider.Get(), right);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(-1.f, 5.f, -10.f), glm::vec3(0.f, 0.f, 1.f), INFINITY, hit));
  EXPECT_EQ(hit.collider.Get(), left);

  // Spinning about the centre of mass swaps the parts' sides after half a turn.
  body->SetAngularDrag(0.f);
  body->SetAngularVelocity(glm::vec3(0.f, glm::pi<float>(), 0.f));
  // Pi rad/s for one second is half a turn about x = 1, which maps x to 2 - x: -1 goes to 3 and 3
  // goes to -1.
  Step(50);
  ExpectNear(left->transform().position(), glm::vec3(3.f, 5.f, 0.f), 2e-3f);
  ExpectNear(right->transform().position(), glm::vec3(-1.f, 5.f, 0.f), 2e-3f);

  // A part switched off leaves the body; the other stays.
  right->SetEnabled(false);
  // Disabling the component is enough; its object stays active and attached to the root.
  EXPECT_EQ(body->colliders(), std::vector<Collider*>{left});
}

TEST_F(DynamicsTest, RemovingTheBodyLeavesItsCollidersStatic) {
  Rigidbody* ball = Ball("Ball", glm::vec3(0.f, 5.f, 0.f), 1.f, true);
  auto* sphere = ball->object().GetComponent<SphereCollider>();
  Step(5);
  // This destroys the Rigidbody component alone; its object and the sphere live on, so the sphere
  // pointer stays valid.
  DestroyNow(ball);
  EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
  const glm::vec3 stopped = sphere->transform().position();
  Step(10);
  // The ball was falling when its body went, so an unchanged position shows that no motion is left
  // over.
  EXPECT_EQ(sphere->transform().position(), stopped);
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast(stopped + glm::vec3(0.f, 10.f, 0.f), glm::vec3(0.f, -1.f, 0.f), INFINITY, hit));
  EXPECT_EQ(hit.collider.Get(), sphere);
}

TEST_F(DynamicsTest, DestroyingAnObjectRemovesItsBodyAndColliders) {
  Box("Ground", glm::vec3(0.f), glm::vec3(10.f, 1.f, 10.f));
  Rigidbody* ball = Ball("Ball", glm::vec3(0.f, 3.f, 0.f), 1.f, true);
  Object* parent = Make("Parent", glm::vec3(0.f, 3.f, 5.f));
  Box("Child", glm::vec3(0.f, 3.f, 5.f), glm::vec3(1.f), parent);
  Step(5);
  RaycastHit hit;
  // After five steps the ball has dropped about 0.06, less than its radius, so the ray at y = 3
  // still meets it.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f, 3.f, -10.f), glm::vec3(0.f, 0.f, 1.f), INFINITY, hit));

  // The 0.1 s delay equals five steps, so the ten steps below go past it.
  Destroy(&ball->object(), 0.1f);
  Destroy(parent);
  Step(10);
  EXPECT_EQ(world->bodyCount(), 0);
  // The ground is what remains; the child's collider goes although only its parent was passed to
  // Destroy.
  EXPECT_EQ(world->colliderCount(), 1);
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.f, 3.f, -10.f), glm::vec3(0.f, 0.f, 1.f), INFINITY, hit));
  // A hit kept from before reads as gone.
  EXPECT_EQ(hit.collider.Get(), nullptr);
  EXPECT_EQ(hit.object(), nullptr);
}

TEST_F(DynamicsTest, DeactivatingAnObjectTakesItsBodyOutUntilReactivated) {
  Rigidbody* ball = Ball("Ball", glm::vec3(0.f, 5.f, 0.f), 1.f, true);
  ball->object().SetActive(false);
  EXPECT_EQ(world->bodyCount(), 0);
  Step(10);
  // Being out of the world must freeze the pose exactly, not merely hide the body from counts.
  EXPECT_EQ(ball->transform().position().y, 5.f);
  ball->object().SetActive(true);
  Step(10);
  EXPECT_LT(ball->transform().position().y, 5.f);
}

// ---- world lifetime ----

TEST_F(DynamicsTest, WorldCreatedLaterTakesInWhatIsAlreadyThere) {
  world.reset();
  Rigidbody* ball = Ball("Ball", glm::vec3(0.f, 5.f, 0.f), 1.f, true);
  Box("Ground", glm::vec3(0.f), glm::vec3(10.f, 1.f, 10.f));
  Step(5);
  // These steps ran with no world, so the components exist but have not been simulated.
  EXPECT_FALSE(ball->IsInWorld());
  world = std::make_unique<PhysicsWorld>();
  // The constructor itself has to collect the live components; no step runs before the counts are
  // read.
  EXPECT_EQ(world->bodyCount(), 1);
  EXPECT_EQ(world->colliderCount(), 2);
  Step(200);
  EXPECT_NEAR(ball->transform().position().y, 1.f, 0.03f);
}

TEST(PhysicsWorldLifetime, EngineShutDownBeforeTheWorld) {
  // The pointer lives outside the block so that the world outlasts the engine, the reverse of the
  // usual order of destruction.
  auto world = std::unique_ptr<PhysicsWorld>();
  {
    Engine engine(EngineConfig{.headless = true, .fixedDeltaTime = Time::FIXED_DELTA});
    world = std::make_unique<PhysicsWorld>();
    CreateObject("Ground")->AddComponent<BoxCollider>();
    CreateObject("Ball")->AddComponent<Rigidbody>();
    engine.StepFrames(3);
  }
  // The world object still exists at this point; shutting down the engine must already have
  // withdrawn it as the current instance.
  EXPECT_EQ(PhysicsWorld::Instance(), nullptr);
  // The counts are read after the components are gone, so the world must have let go of them
  // rather than keep stale entries.
  EXPECT_EQ(world->colliderCount(), 0);
  EXPECT_EQ(world->bodyCount(), 0);
}

TEST(PhysicsWorldLifetime, WithoutAWorldNothingIsHit) {
  Engine engine(EngineConfig{.headless = true, .fixedDeltaTime = Time::FIXED_DELTA});
  // The wall stands at the origin, right in the path of both rays, so the misses come from the
  // lack of a world and not from the aim.
  CreateObject("Wall")->AddComponent<BoxCollider>();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.f, 0.f, -5.f), glm::vec3(0.f, 0.f, 1.f), INFINITY, hit));
  EXPECT_TRUE(Physics::RaycastAll(glm::vec3(0.f, 0.f, -5.f), glm::vec3(0.f, 0.f, 1.f)).empty());
}

}  // namespace
}  // namespace tr::test
