// First and all hits, what rays skip, and colliders that follow their objects.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsFixture.h"

namespace tr::test {
namespace {

using RaycastTest = PhysicsTest;

const glm::vec3 FORWARD(0.f, 0.f, 1.f);

// Keeps the order of the hits, so comparing the result checks their sorting as well as their
// number.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(h.object()->name());
  return out;
}

// A quad facing -Z at z = 0, two units wide, in local space.
void Quad(MeshCollider* mesh) {
  // The two triangles share the diagonal from corner 0 to corner 2. A ray through the quad's
  // middle therefore meets that shared edge exactly, and must neither slip through nor count
  // twice.
  mesh->SetMesh({{-1.f, -1.f, 0.f}, {1.f, -1.f, 0.f}, {1.f, 1.f, 0.f}, {-1.f, 1.f, 0.f}}, {0, 1, 2, 0, 2, 3});
}

// Casts the same ray at one collider shape after another. Each case poses a new object, adds its
// collider and compares all that the hit reports.
TEST_F(RaycastTest, FirstHitReportsPointNormalDistanceAndCollider) {
  struct Case {
    const char* what;
    // Adds the collider under test and returns it, so that the hit can be checked for identity and
    // not just for its object's name.
    std::function<Collider*(Object*)> add;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
    float distance;  // from the origin (0, 0, 0) along +Z
    glm::vec3 normal;
  };
  // Distances are the centre's z less the half depth. The scaled box gives 10 - 4 / 2 = 8. A
  // sphere takes its largest scale on all axes: scaled by (1, 3, 1), radius 0.5 becomes 1.5, and
  // 20 - 1.5 = 18.5.
  const Case cases[] = {
      {"box",
       [](Object* o) { return o->AddComponent<BoxCollider>(); },
       {0, 0, 10},
       {},
       {1, 1, 1},
       9.5f,
       {0, 0, -1}},
      {"scaled box",
       [](Object* o) { return o->AddComponent<BoxCollider>(); },
       {0, 0, 10},
       {},
       {1, 1, 4},
       8.f,
       {0, 0, -1}},
      {"box with centre",
       [](Object* o) {
         auto* b = o->AddComponent<BoxCollider>();
         // The offset moves the shape and not the object: 10 - 2 - 0.5 = 7.5.
         b->SetCenter({0.f, 0.f, -2.f});
         return b;
       },
       {0, 0, 10},
       {},
       {1, 1, 1},
       7.5f,
       {0, 0, -1}},
      // Turned 30° about Y, the front face leans away: it meets the ray 0.5 / cos 30° before the centre.
      {"turned box",
       [](Object* o) { return o->AddComponent<BoxCollider>(); },
       {0.f, 0.f, 10.f},
       {0, 30, 0},
       {1, 1, 1},
       10.f - 0.5f / std::cos(glm::radians(30.f)),
       {-0.5f, 0.f, -std::cos(glm::radians(30.f))}},
      {"sphere",
       [](Object* o) { return o->AddComponent<SphereCollider>(); },
       {0, 0, 20},
       {},
       {1, 1, 1},
       19.5f,
       {0, 0, -1}},
      {"scaled sphere",
       [](Object* o) { return o->AddComponent<SphereCollider>(); },
       {0, 0, 20},
       {},
       {1, 3, 1},
       18.5f,
       {0, 0, -1}},
      {"capsule along Z",
       [](Object* o) {
         auto* c = o->AddComponent<CapsuleCollider>();
         // Lays the capsule's long axis along Z, so the ray meets its tip, 1 unit before the
         // centre. Left upright, as in the next case, it shows its side at 0.5.
         c->SetDirection(2);
         return c;
       },
       {0, 0, 10},
       {},
       {1, 1, 1},
       9.f,
       {0, 0, -1}},
      {"upright capsule",
       [](Object* o) { return o->AddComponent<CapsuleCollider>(); },
       {0, 0, 10},
       {},
       {1, 1, 1},
       9.5f,
       {0, 0, -1}},
      {"mesh",
       [](Object* o) {
         auto* m = o->AddComponent<MeshCollider>();
         Quad(m);
         return m;
       },
       {0, 0, 6},
       {},
       {1, 1, 1},
       6.f,
       {0, 0, -1}},
      {"mesh seen from behind",
       [](Object* o) {
         // Turned by 180 degrees, the quad shows its back to the ray. It is hit all the same, and
         // the normal is flipped to point against the ray.
         auto* m = o->AddComponent<MeshCollider>();
         Quad(m);
         return m;
       },
       {0, 0, 6},
       {0, 180, 0},
       {1, 1, 1},
       6.f,
       {0, 0, -1}},
      {"convex mesh",
       [](Object* o) {
         auto* m = o->AddComponent<MeshCollider>();
         m->SetConvex(true);  // a hull needs no triangles
         // Eight corners of a cube two units wide and no indices: the near face is at 6 - 1 = 5.
         m->SetMesh({{-1, -1, -1},
                     {1, -1, -1},
                     {1, 1, -1},
                     {-1, 1, -1},
                     {-1, -1, 1},
                     {1, -1, 1},
                     {1, 1, 1},
                     {-1, 1, 1}},
                    {});
         return m;
       },
       {0, 0, 6},
       {},
       {1, 1, 1},
       5.f,
       {0, 0, -1}},
  };
  for (const auto& c : cases) {
    Object* o = Make("9", c.position);
    o->SetTag("target");
    // The pose is set before the collider is added, so the shape has to pick up a rotation and
    // scale that are already there.
    o->transform().SetEulerAngles(c.euler);
    o->transform().SetLocalScale(c.scale);
    Collider* collider = c.add(o);

    RaycastHit hit;
    // The direction need not be unit length.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), FORWARD * 5.f, INFINITY, hit)) << c.what;
    // The distance is in world units, not in multiples of the direction. For the plain box that is
    // 9.5, where counting in steps of the 5-unit direction would give 1.9.
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.what;
    ExpectNear(hit.point, FORWARD * c.distance, 2e-3f, c.what);
    ExpectNear(hit.normal, c.normal, 1e-3f, c.what);
    EXPECT_NEAR(glm::length(hit.normal), 1.f, 1e-4f) << c.what;
    // The normal points back towards the ray's origin; for the turned box this product is about
    // -0.87.
    EXPECT_LT(glm::dot(hit.normal, FORWARD), 0.f) << c.what;
    EXPECT_EQ(hit.collider.Get(), collider) << c.what;
    EXPECT_EQ(hit.object()->name(), "9") << c.what;
    EXPECT_EQ(hit.object()->tag(), "target") << c.what;
    EXPECT_EQ(hit.transform(), &o->transform()) << c.what;
    // Removed at once because the next case stands on the same line: a box left at z = 10 would
    // hide the sphere at z = 20.
    DestroyNow(o);
  }
}

TEST_F(RaycastTest, NearestOfSeveralWinsAndDistanceLimits) {
  // The far box is made first, so returning hits in creation order would fail here.
  Box("Far", {0.f, 0.f, 30.f});
  Box("Near", {0.f, 0.f, 10.f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), FORWARD, INFINITY, hit));
  EXPECT_EQ(hit.object()->name(), "Near");
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.f), FORWARD, 9.f, hit)) << "short of the near face at 9.5";
  EXPECT_TRUE(Physics::Raycast(glm::vec3(0.f), FORWARD, 9.6f, hit));
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.f), -FORWARD, INFINITY, hit)) << "nothing behind";
  // A ray starting inside a collider does not hit it.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f, 0.f, 10.f), FORWARD, INFINITY, hit));
  EXPECT_EQ(hit.object()->name(), "Far");
}

TEST_F(RaycastTest, UnlimitedRaysReachFarAndStayPrecise) {
  Box("Wall", {0.f, 0.f, 5000.f}, {100.f, 100.f, 1.f});
  // Spans y from 2.95 to 3.05, so the ray along y = 0 passes below it to the wall, while the one
  // at y = 3 meets its face at 1 - 0.05 = 0.95. The tight tolerance there shows that an infinite
  // limit costs no precision close by.
  Box("Marker", {0.f, 3.f, 1.f}, {0.1f, 0.1f, 0.1f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), FORWARD, INFINITY, hit));
  EXPECT_NEAR(hit.distance, 4999.5f, 0.01f);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f, 3.f, 0.f), FORWARD, INFINITY, hit));
  EXPECT_EQ(hit.object()->name(), "Marker");
  EXPECT_NEAR(hit.distance, 0.95f, 1e-4f);
}

TEST_F(RaycastTest, BadRaysFindNothing) {
  // A proper ray along +Z would hit this wall at 9.5, so an empty answer comes from the bad
  // argument and not from an empty world.
  Box("Wall", {0.f, 0.f, 10.f});
  // Comparisons with NaN are false, so a plain test for a distance of zero or less would let it
  // through; it needs cases of its own.
  const float nan = std::nanf("");
  struct Case {
    const char* what;
    glm::vec3 origin, direction;
    float maxDistance;
  };
  const Case cases[] = {
      {"zero direction", glm::vec3(0.f), glm::vec3(0.f), INFINITY},
      {"zero distance", glm::vec3(0.f), FORWARD, 0.f},
      {"negative distance", glm::vec3(0.f), FORWARD, -5.f},
      {"NaN distance", glm::vec3(0.f), FORWARD, nan},
      {"NaN direction", glm::vec3(0.f), glm::vec3(0.f, nan, 1.f), INFINITY},
      {"infinite origin", glm::vec3(0.f, 0.f, -INFINITY), FORWARD, INFINITY},
  };
  for (const auto& c : cases) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, c.maxDistance, hit)) << c.what;
    EXPECT_TRUE(Physics::RaycastAll(c.origin, c.direction, c.maxDistance).empty()) << c.what;
  }
}

TEST_F(RaycastTest, RaycastAllReportsEachColliderOnceNearestFirst) {
  // Made in neither distance nor name order, so the expected list comes out only if the hits are
  // sorted.
  Box("C", {0.f, 0.f, 30.f});
  Box("A", {0.f, 0.f, 10.f});
  Make("Quad", {0.f, 0.f, 20.f})->AddComponent<MeshCollider>();
  // The collider was added without a mesh and gets its shape here, so a mesh set later must reach
  // the queries too.
  Quad(FindObject("Quad")->GetComponent<MeshCollider>());
  // A closed mesh is crossed twice; it still counts once.
  auto* cube = Make("Cube", {0.f, 0.f, 15.f})->AddComponent<MeshCollider>();
  // The triangles cover just the faces at local z = -1 and z = 1. The ray crosses them at 14 and
  // 16, and the nearer crossing is the one reported.
  cube->SetMesh(
      {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
      {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6});
  // Reaches from x = 4.5 to 5.5, clear of the ray at x = 0.
  Box("Aside", {5.f, 0.f, 12.f});

  auto hits = Physics::RaycastAll(glm::vec3(0.f), FORWARD);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"A", "Cube", "Quad", "C"}));
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_NEAR(hits[0].distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hits[1].distance, 14.f, 1e-3f);
  EXPECT_NEAR(hits[2].distance, 20.f, 1e-3f);
  EXPECT_NEAR(hits[3].distance, 29.5f, 1e-3f);
  EXPECT_EQ(Names(Physics::RaycastAll(glm::vec3(0.f), FORWARD, 16.f)),
            (std::vector<std::string>{"A", "Cube"}));
}

// How a can finds the shelf under it: every hit downwards, the first one tagged "Stand".
TEST_F(RaycastTest, RaycastAllSeesPiecesOfBodiesAndStaticsAlike) {
  Box("Shelf", {0.f, 0.f, 0.f}, {4.f, 0.2f, 1.f})->object().SetTag("Stand");
  Box("Floor", {0.f, -3.f, 0.f}, {10.f, 0.2f, 10.f})->object().SetTag("Stand");
  Object* can = Make("Can", {0.f, 1.f, 0.f});
  // With a body on the parent, the two boxes below become parts of one body, yet each must be
  // reported as a hit of its own.
  can->AddComponent<Rigidbody>()->SetKinematic(true);
  Box("Top", {0.f, 1.2f, 0.f}, glm::vec3(0.2f), can);
  Box("Bottom", {0.f, 0.8f, 0.f}, glm::vec3(0.2f), can);

  auto hits = Physics::RaycastAll(glm::vec3(0.f, 5.f, 0.f), glm::vec3(0.f, -1.f, 0.f));
  // Going down from y = 5 the ray meets top faces at 1.3, 0.9, 0.1 and -2.9, so the can's own
  // parts come before the shelf.
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"Top", "Bottom", "Shelf", "Floor"}));
  const RaycastHit* stand = nullptr;
  // The hits are sorted nearest first, so the first one with the tag is the closest stand. The
  // pointer kept here points into hits, which must stay unchanged while it is used.
  for (const auto& h : hits)
    if (h.object()->CompareTag("Stand")) {
      stand = &h;
      break;
    }
  ASSERT_NE(stand, nullptr);
  ExpectNear(stand->point, glm::vec3(0.f, 0.1f, 0.f), 1e-3f);
  ExpectNear(stand->normal, glm::vec3(0.f, 1.f, 0.f), 1e-4f);
}

TEST_F(RaycastTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
  Box("Back", {0.f, 0.f, 20.f});
  BoxCollider* front = Box("Front", {0.f, 0.f, 10.f});
  Object* holder = Make("Holder", {0.f, 0.f, 5.f});
  Box("Held", {0.f, 0.f, 5.f}, glm::vec3(1.f), holder);
  RaycastHit hit;
  // Casts anew on each call, so every check sees the colliders as they are at that moment; "none"
  // stands for a miss.
  auto first = [&] {
    return Physics::Raycast(glm::vec3(0.f), FORWARD, INFINITY, hit) ? hit.object()->name()
                                                                    : std::string("none");
  };
  EXPECT_EQ(first(), "Held");
  // Held has no switch of its own thrown here: its parent's inactive state is enough to take it
  // out of the queries.
  holder->SetActive(false);
  EXPECT_EQ(first(), "Front");
  front->SetEnabled(false);
  EXPECT_EQ(first(), "Back");
  EXPECT_EQ(Names(Physics::RaycastAll(glm::vec3(0.f), FORWARD)), std::vector<std::string>{"Back"});
  front->SetEnabled(true);
  holder->SetActive(true);
  EXPECT_EQ(first(), "Held");
  // Switching off and on again must neither lose a collider nor register it twice.
  EXPECT_EQ(world->colliderCount(), 3);
}

TEST_F(RaycastTest, TriggersAreHitUnlessIgnoredAndTakeNoContacts) {
  BoxCollider* zone = Box("Zone", {0.f, 0.f, 10.f}, glm::vec3(2.f));
  zone->SetTrigger(true);
  Box("Wall", {0.f, 0.f, 20.f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), FORWARD, INFINITY, hit));
  EXPECT_EQ(hit.object()->name(), "Zone");
  // The default includes triggers, as the cast before shows; leaving them out has to be asked for.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), FORWARD, INFINITY, hit, QueryTriggers::Ignore));
  EXPECT_EQ(hit.object()->name(), "Wall");
  EXPECT_EQ(Names(Physics::RaycastAll(glm::vec3(0.f), FORWARD, INFINITY, QueryTriggers::Ignore)),
            std::vector<std::string>{"Wall"});

  // Starts above the zone, whose top is at y = 1. On a solid box the ball would come to rest at 1
  // + 0.5 = 1.5, so falling below -2 shows that the trigger gives no support.
  Rigidbody* ball = Ball("Ball", {0.f, 3.f, 10.f}, 1.f, true);
  Step(50);
  EXPECT_LT(ball->transform().position().y, -2.f) << "fell through the trigger";
}

// No step is run in this test: each cast must itself pick up the moves, scaling and parenting made
// since the last one.
TEST_F(RaycastTest, StaticCollidersFollowTheirObjectsWithoutAFrame) {
  BoxCollider* target = Box("Target", {0.f, 0.f, 10.f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), FORWARD, INFINITY, hit));

  // Moved: no longer on the old line, hit on the new one.
  target->transform().SetPosition({4.f, 0.f, 10.f});
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.f), FORWARD, INFINITY, hit));
  ASSERT_TRUE(Physics::Raycast(glm::vec3(4.f, 0.f, 0.f), FORWARD, INFINITY, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  // Scaled: the face comes nearer.
  target->transform().SetLocalScale({1.f, 1.f, 3.f});
  ASSERT_TRUE(Physics::Raycast(glm::vec3(4.f, 0.f, 0.f), FORWARD, INFINITY, hit));
  // Half of the tripled depth is 1.5, so the face is at 10 - 1.5 = 8.5.
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);

  // Carried by a moving parent.
  Object* rail = Make("Rail", {0.f, 0.f, 0.f});
  target->transform().SetParent(&rail->transform());
  // The target itself is not touched; the parent's move alone lifts it to (4, 7, 10).
  rail->transform().SetPosition({0.f, 7.f, 0.f});
  ASSERT_TRUE(Physics::Raycast(glm::vec3(4.f, 7.f, 0.f), FORWARD, INFINITY, hit));
  EXPECT_EQ(hit.collider.Get(), target);
  rail->transform().SetEulerAngles({0.f, 90.f, 0.f});  // the target swings to (10, 7, -4)
  // The turn also swings the long side of the box onto the X axis, so from x = 0 the face is at 10
  // - 1.5 = 8.5.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f, 7.f, -4.f), glm::vec3(1.f, 0.f, 0.f), INFINITY, hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

// Casts skip the sync while no pose has changed; a pose read elsewhere in between (as the
// renderer does every frame) must not hide the next change.
TEST_F(RaycastTest, MovesAfterAQuietSpellAndAfterOtherReadersAreSeen) {
  BoxCollider* target = Box("Target", {0.f, 0.f, 10.f});
  RaycastHit hit;
  // Repeated casts with nothing moving bring the queries into the state where they skip the sync.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), FORWARD, INFINITY, hit));
  target->transform().SetPosition({4.f, 0.f, 10.f});
  (void)target->transform().localToWorldMatrix();
  // No cast falls between the two moves, so the next one must go straight from x = 0 to x = 8. A
  // shape left at x = 4 would fail the check that follows.
  target->transform().SetPosition({8.f, 0.f, 10.f});
  (void)target->transform().localToWorldMatrix();
  EXPECT_FALSE(Physics::Raycast(glm::vec3(4.f, 0.f, 0.f), FORWARD, INFINITY, hit));
  ASSERT_TRUE(Physics::Raycast(glm::vec3(8.f, 0.f, 0.f), FORWARD, INFINITY, hit));
  EXPECT_EQ(hit.collider.Get(), target);
}

TEST_F(RaycastTest, SeveralCollidersRescaledTogetherAllFollow) {
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 12; ++i) boxes.push_back(Box("Box" + std::to_string(i), {3.f * i, 0.f, 10.f}));
  // The boxes grow from z 9.5 to 10.5 into 8.5 to 11.5. The line at z = 11.2 misses a box that
  // kept its old size, so the count tells if even one was left behind.
  for (auto* b : boxes) b->transform().SetLocalScale({1.f, 1.f, 3.f});
  // One query, so one check of moved transforms: a line through the grown parts meets all twelve.
  EXPECT_EQ(Physics::RaycastAll(glm::vec3(-5.f, 0.f, 11.2f), glm::vec3(1.f, 0.f, 0.f)).size(), 12u);
}

TEST_F(RaycastTest, PartOfABodyMovedOnItsChildObjectFollows) {
  Object* rig = Make("Rig", {0.f, 0.f, 10.f});
  rig->AddComponent<Rigidbody>()->SetKinematic(true);
  BoxCollider* arm = Box("Arm", {0.f, 0.f, 10.f}, glm::vec3(1.f), rig);
  // Moves the child and not the body: the arm goes from x = 0 to x = 4 in the world while the rig
  // stays put. The shape must shift within its body.
  arm->transform().SetLocalPosition({4.f, 0.f, 0.f});
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.f), FORWARD, INFINITY, hit));
  ASSERT_TRUE(Physics::Raycast(glm::vec3(4.f, 0.f, 0.f), FORWARD, INFINITY, hit));
  EXPECT_EQ(hit.collider.Get(), arm);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(RaycastTest, ChangedShapeTakesEffectAtOnce) {
  BoxCollider* box = Box("Box", {0.f, 0.f, 10.f});
  RaycastHit hit;
  // No step is run after any of these changes. A depth of 5 puts the face at 10 - 2.5 = 7.5; the
  // centre moved by 2 then puts it at 12 - 2.5 = 9.5.
  box->SetSize({1.f, 1.f, 5.f});
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), FORWARD, INFINITY, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  box->SetCenter({0.f, 0.f, 2.f});
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), FORWARD, INFINITY, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  auto* ball = Make("Ball", {0.f, 0.f, 30.f})->AddComponent<SphereCollider>();
  ball->SetRadius(2.f);
  // Starts at z = 20, beyond the box, which ends at 14.5, so the ball is the first thing met: 30 -
  // 2 - 20 = 8.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f, 0.f, 20.f), FORWARD, INFINITY, hit));
  EXPECT_NEAR(hit.distance, 8.f, 1e-3f);
}

}  // namespace
}  // namespace tr::test
