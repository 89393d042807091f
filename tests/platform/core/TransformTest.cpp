// Transforms: hierarchy and sibling order, local and world pose, Euler angles, conversions.
#include <glm/gtc/epsilon.hpp>
#include <glm/gtx/string_cast.hpp>

#include "tests/platform/core/TestEngine.h"

namespace tr::test {
namespace {

using TransformTest = EngineTest;
using glm::quat;
using glm::vec3;

::testing::AssertionResult Near(const vec3& actual, const vec3& expected, float eps = 1e-4f) {
  if (glm::all(glm::epsilonEqual(actual, expected, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(actual) << " != " << glm::to_string(expected);
}
// Two rotations are the same when they turn the axes the same way (q and -q included).
::testing::AssertionResult SameRotation(const quat& a, const quat& b) {
  for (const vec3 axis : {vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 1)})
    if (auto r = Near(a * axis, b * axis); !r) return r;
  return ::testing::AssertionSuccess();
}

std::vector<std::string> ChildNames(const Transform& t) {
  std::vector<std::string> out;
  for (int i = 0; i < t.childCount(); ++i) out.push_back(t.GetChild(i)->object().name());
  return out;
}

TEST_F(TransformTest, ChildrenKeepSiblingOrder) {
  Object* p = Make("P");
  Object* a = Make("A", p);
  Object* b = Make("B", p);
  Object* c = Make("C", p);
  Transform& t = p->transform();
  // This local type hides the fixture's Step function inside the test; no frame is stepped here.
  struct Step {
    const char* name;
    std::function<void()> act;
    Lines order;
  };
  // The rows build on each other, so their order matters. Index 99 is clamped to the last place,
  // turning C, A, B into A, B, C, and -5 to the first, turning that into C, A, B.
  const std::vector<Step> steps = {
      {"creation order", [] {}, {"A", "B", "C"}},
      {"last sibling", [&] { a->transform().SetAsLastSibling(); }, {"B", "C", "A"}},
      {"first sibling", [&] { c->transform().SetAsFirstSibling(); }, {"C", "B", "A"}},
      {"index 1", [&] { a->transform().SetSiblingIndex(1); }, {"C", "A", "B"}},
      {"index past the end", [&] { c->transform().SetSiblingIndex(99); }, {"A", "B", "C"}},
      {"negative index", [&] { c->transform().SetSiblingIndex(-5); }, {"C", "A", "B"}},
      {"reparent away", [&] { a->transform().SetParent(nullptr); }, {"C", "B"}},
      {"reparent back goes last", [&] { a->transform().SetParent(&t); }, {"C", "B", "A"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_EQ(ChildNames(t), s.order);
  }
  EXPECT_EQ(a->transform().GetSiblingIndex(), 2);
  EXPECT_EQ(b->transform().parent(), &t);
  EXPECT_EQ(t.GetChild(3), nullptr);
  EXPECT_EQ(t.GetChild(-1), nullptr);
  EXPECT_TRUE(a->transform().IsChildOf(t));
  EXPECT_FALSE(t.IsChildOf(a->transform()));

  // Root objects have a sibling order in their scene too.
  Object* r = Make("R");
  // A, B and C are children of P, so P is the one root that comes before R.
  EXPECT_EQ(r->transform().GetSiblingIndex(), 1);
  r->transform().SetAsFirstSibling();
  EXPECT_EQ(engine->GetActiveScene()->GetRootObjects().front(), r);
}

TEST_F(TransformTest, SetParentRefusesCycles) {
  Object* p = Make("P");
  Object* c = Make("C", p);
  Object* g = Make("G", c);
  // Two cycles are tried, P under its own grandchild and P under itself. SetParent leaves the
  // hierarchy alone both times, so P stays a root and walking up from G through C ends at P.
  p->transform().SetParent(&g->transform());
  p->transform().SetParent(&p->transform());
  EXPECT_EQ(p->transform().parent(), nullptr);
  EXPECT_EQ(g->transform().root(), &p->transform());
}

TEST_F(TransformTest, EulerAnglesTurnTheAxesLeftHandedZThenXThenY) {
  struct Case {
    vec3 degrees;
    vec3 forward, right, up;
  };
  // Unturned, forward is +Z, right is +X and up is +Y. In the {90, 90, 0} row the pitch takes up
  // to (0, 0, 1) and the yaw then carries it to (1, 0, 0).
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // yaw right
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  // pitch down
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},  // roll left
      {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      // Z first, then X, then Y: roll 90 then yaw 90 leaves right pointing up and up pointing forward.
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // Pitch 90 then yaw 90: forward turns down whatever the yaw, right follows the yaw.
      {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(glm::to_string(c.degrees));
    Object* o = Make("O");
    o->transform().SetEulerAngles(c.degrees);
    EXPECT_TRUE(Near(o->transform().forward(), c.forward));
    EXPECT_TRUE(Near(o->transform().right(), c.right));
    EXPECT_TRUE(Near(o->transform().up(), c.up));
    DestroyNow(o);
  }
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    vec3 set, read;
  };
  // Negative angles wrap, so -10 reads as 350. 359.99999f must read as 0, because 360 itself is
  // outside the range. At pitch 90 and 270 yaw and roll turn about the same line, so many pairs
  // give one pose; those rows expect all of the turn in the yaw.
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}},    {{-10, -20, -30}, {350, 340, 330}},
      {{0, 370, 0}, {0, 10, 0}},  {{0, 359.99999f, 0}, {0, 0, 0}}, {{45, 200, 300}, {45, 200, 300}},
      {{89, 10, 5}, {89, 10, 5}}, {{271, 33, 12}, {271, 33, 12}},  {{0, 0, 180}, {0, 0, 180}},
      {{90, 30, 0}, {90, 30, 0}}, {{270, 30, 0}, {270, 30, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(glm::to_string(c.set));
    const vec3 got = Transform::ToEuler(Transform::FromEuler(c.set));
    // Looser than the default, since near pitch 90 and 270 small rounding errors in the quaternion
    // grow into larger angle errors.
    EXPECT_TRUE(Near(got, c.read, 5e-2f));
    // Checked apart from the comparison above, whose tolerance would let -0.01 pass for 0.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(got[i], 0.f);
      EXPECT_LT(got[i], 360.f);
    }
    EXPECT_TRUE(SameRotation(Transform::FromEuler(got), Transform::FromEuler(c.set)));
  }
  // Pitch past 90 comes back as the equivalent pose with pitch under 90.
  const vec3 folded = Transform::ToEuler(Transform::FromEuler({100, 0, 0}));
  EXPECT_TRUE(SameRotation(Transform::FromEuler(folded), Transform::FromEuler({100, 0, 0})));
  EXPECT_TRUE(Near(folded, {80, 180, 180}, 2e-2f));
}

TEST_F(TransformTest, WorldPoseComposesParentPositionRotationAndScale) {
  Object* p = Make("P");
  Object* c = Make("C", p);
  p->transform().SetLocalPosition({1, 2, 3});
  p->transform().SetLocalEulerAngles({0, 90, 0});
  p->transform().SetLocalScale({2, 2, 2});
  c->transform().SetLocalPosition({1, 0, 0});
  c->transform().SetLocalEulerAngles({0, 90, 0});
  c->transform().SetLocalScale({1, 3, 1});
  Transform& t = c->transform();
  EXPECT_TRUE(Near(t.position(), {1, 2, 1}));  // (1,0,0) scaled by 2, turned to (0,0,-2)
  EXPECT_TRUE(Near(t.eulerAngles(), {0, 180, 0}, 1e-3f));
  EXPECT_TRUE(Near(t.forward(), {0, 0, -1}));
  EXPECT_TRUE(Near(t.lossyScale(), {2, 6, 2}));

  // The child follows when the parent moves (cached matrices go stale with the parent).
  p->transform().SetPosition({0, 0, 0});
  EXPECT_TRUE(Near(t.position(), {0, 0, -2}));
  Object* g = Make("G", c);
  g->transform().SetLocalPosition({0, 1, 0});
  // The local Y of 1 is scaled by 3 in C and by 2 in P, giving 6. Both turns are about Y and leave
  // it alone, and C's own position adds the -2 in Z.
  EXPECT_TRUE(Near(g->transform().position(), {0, 6, -2}));
  p->transform().SetLocalEulerAngles({0, 0, 0});
  // With the parent's yaw gone, C sits at (2, 0, 0). The change is made two levels up, so it must
  // reach G although neither C nor G was touched.
  EXPECT_TRUE(Near(g->transform().position(), {2, 6, 0}));

  // Setting the world pose of a child writes the local pose that gives it.
  t.SetPosition({4, 4, 4});
  // P is at the origin, unturned, with scale 2, so the local position is (4, 4, 4) / 2.
  EXPECT_TRUE(Near(t.localPosition(), {2, 2, 2}));
  EXPECT_TRUE(Near(t.position(), {4, 4, 4}));
  p->transform().SetLocalEulerAngles({0, 30, 0});
  t.SetEulerAngles({0, 45, 0});
  // A world yaw of 45 less the parent's 30 leaves 15.
  EXPECT_TRUE(Near(t.localEulerAngles(), {0, 15, 0}, 1e-3f));
  t.SetRotation(Transform::FromEuler({10, 0, 0}));
  EXPECT_TRUE(Near(t.eulerAngles(), {10, 0, 0}, 1e-3f));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  for (bool worldStays : {true, false}) {
    SCOPED_TRACE(worldStays ? "world pose stays" : "local pose stays");
    Object* p = Make("P");
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    p->transform().SetLocalScale({2, 2, 2});
    Object* o = Make("O");
    o->transform().SetLocalPosition({1, 2, 3});
    o->transform().SetLocalEulerAngles({0, 30, 0});
    o->transform().SetLocalScale({4, 4, 4});
    o->transform().SetParent(&p->transform(), worldStays);
    Transform& t = o->transform();
    if (worldStays) {
      EXPECT_TRUE(Near(t.position(), {1, 2, 3}));
      EXPECT_TRUE(Near(t.eulerAngles(), {0, 30, 0}, 1e-3f));
      EXPECT_TRUE(Near(t.lossyScale(), {4, 4, 4}));
      EXPECT_TRUE(Near(t.localScale(), {2, 2, 2}));
      // The local yaw has to undo the parent's 90 to keep 30 in the world: 30 - 90 = -60, read
      // back as 300.
      EXPECT_TRUE(Near(t.localEulerAngles(), {0, 300, 0}, 1e-3f));
    } else {
      EXPECT_TRUE(Near(t.localPosition(), {1, 2, 3}));
      // By hand, (1, 2, 3) doubles to (2, 4, 6), the yaw of 90 turns it to (6, 4, -2), and the
      // parent's position makes it (16, 4, -2).
      EXPECT_TRUE(Near(t.position(), p->transform().TransformPoint({1, 2, 3})));
      EXPECT_TRUE(Near(t.eulerAngles(), {0, 120, 0}, 1e-3f));
      EXPECT_TRUE(Near(t.lossyScale(), {8, 8, 8}));
    }
    // And back to the root.
    const vec3 world = t.position();
    // Detaching keeps the world pose in both rounds. A root has no parent to combine with, so its
    // local position must then equal the world one.
    t.SetParent(nullptr, true);
    EXPECT_TRUE(Near(t.position(), world));
    EXPECT_TRUE(Near(t.localPosition(), world));
    DestroyNow(p);
    DestroyNow(o);
  }
}

TEST_F(TransformTest, PointsDirectionsAndVectorsConvertBothWays) {
  Object* o = Make("O");
  Transform& t = o->transform();
  t.SetPosition({1, 2, 3});
  t.SetEulerAngles({0, 90, 0});
  t.SetLocalScale({2, 2, 2});
  struct Case {
    const char* name;
    vec3 (Transform::*to)(const vec3&) const;
    vec3 (Transform::*back)(const vec3&) const;
    vec3 in, out;
  };
  // A point takes scale, turn and position: (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (1,
  // 2, 1). A vector skips the position and stops at (0, 0, -2); a direction skips the scale as
  // well and gives (0, 0, -1).
  const std::vector<Case> cases = {
      {"point", &Transform::TransformPoint, &Transform::InverseTransformPoint, {1, 0, 0}, {1, 2, 1}},
      {"direction",
       &Transform::TransformDirection,
       &Transform::InverseTransformDirection,
       {1, 0, 0},
       {0, 0, -1}},
      {"vector", &Transform::TransformVector, &Transform::InverseTransformVector, {1, 0, 0}, {0, 0, -2}},
      {"point on an axis",
       &Transform::TransformPoint,
       &Transform::InverseTransformPoint,
       {0, 0, 1},
       {3, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row names a pair of member functions, and the inverse must bring the expected output
    // back to the input.
    EXPECT_TRUE(Near((t.*c.to)(c.in), c.out));
    EXPECT_TRUE(Near((t.*c.back)(c.out), c.in));
  }
}

TEST_F(TransformTest, TranslateAndRotateInEitherSpace) {
  Object* o = Make("O");
  Transform& t = o->transform();
  t.SetEulerAngles({0, 90, 0});
  t.Translate({0, 0, 1});  // own forward is world +X
  EXPECT_TRUE(Near(t.position(), {1, 0, 0}));
  t.Translate({0, 0, 1}, Space::World);
  EXPECT_TRUE(Near(t.position(), {1, 0, 1}));
  t.Rotate({90, 0, 0});  // pitch about its own right axis
  EXPECT_TRUE(Near(t.forward(), {0, -1, 0}));
  t.SetEulerAngles({0, 90, 0});
  // A roll about its own forward axis would leave forward where it is. About world Z it lifts
  // forward from +X to +Y, which tells the two spaces apart.
  t.Rotate({0, 0, 90}, Space::World);  // roll about the world Z axis
  EXPECT_TRUE(Near(t.forward(), {0, 1, 0}));
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTargetWithUpKeptUp) {
  struct Case {
    vec3 from, target, forward;
  };
  // The expected forward is the unit vector towards the target: (3, 4, 0) has length 5, giving
  // (0.6, 0.8, 0).
  const std::vector<Case> cases = {
      {{0, 0, 0}, {5, 0, 0}, {1, 0, 0}},
      {{1, 1, 1}, {1, 1, -4}, {0, 0, -1}},
      {{0, 0, 0}, {3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, 0, 0}, {0, 10, 0}, {0, 1, 0}},  // straight up: no roll reference, still looks there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(glm::to_string(c.target));
    Object* o = Make("O");
    Transform& t = o->transform();
    t.SetPosition(c.from);
    t.LookAt(c.target);
    EXPECT_TRUE(Near(t.forward(), c.forward));
    EXPECT_NEAR(glm::length(t.up()), 1.f, 1e-4f);
    EXPECT_NEAR(glm::dot(t.up(), t.forward()), 0.f, 1e-4f);
    // When forward is vertical the up axis lies flat, so its y cannot be positive and the roll
    // checks do not apply.
    if (std::abs(c.forward.y) < 0.99f) {
      EXPECT_NEAR(t.right().y, 0.f, 1e-4f);  // no roll
      EXPECT_GT(t.up().y, 0.f);
    }
    DestroyNow(o);
  }
  // A child looks at a world point whatever its parent's pose.
  Object* p = Make("P");
  p->transform().SetEulerAngles({0, 45, 0});
  Object* c = Make("C", p);
  // P and C both sit at the origin, so the target lies straight along -Z. The parent's yaw of 45
  // has to be taken out of the local rotation, leaving a local yaw of 135.
  c->transform().LookAt({0, 0, -10});
  EXPECT_TRUE(Near(c->transform().forward(), {0, 0, -1}));
}

}  // namespace
}  // namespace tr::test
