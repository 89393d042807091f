// Registration and authored fields, and bad collider data.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace tr::test {
namespace {

using ColliderTest = PhysicsTest;

// Records field names in the order Fields() visits them and ignores the values, so the comparison
// below covers order as well as presence.
struct NameCollector : FieldVisitor {
  std::vector<std::string> names;
  void Visit(std::string_view name, FieldValue) override { names.emplace_back(name); }
};

TEST_F(ColliderTest, EveryTypeIsRegisteredByClassNameWithItsFields) {
  RegisterPhysicsComponents();
  RegisterPhysicsComponents();  // again: harmless
  struct Case {
    const char* type;
    std::vector<std::string> fields;
  };
  // The field lists are compared in order, so moving a field in a component's Fields() fails here
  // too.
  const Case cases[] = {
      {"BoxCollider", {"isTrigger", "center", "size"}},
      {"SphereCollider", {"isTrigger", "center", "radius"}},
      {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
      {"MeshCollider", {"isTrigger", "center", "vertices", "indices", "convex"}},
      {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic"}},
  };
  for (const auto& c : cases) {
    auto component = ComponentRegistry::Create(c.type);
    ASSERT_NE(component, nullptr) << c.type;
    NameCollector names;
    component->Fields(names);
    EXPECT_EQ(names.names, c.fields) << c.type;
    // A registered collider enters the world like any other.
    Object* o = Make(c.type);
    // Ownership passes to the object, so the component is reached through the returned pointer
    // from here on.
    Component* added = o->AddComponentOwned(std::move(component));
    EXPECT_EQ(added->TypeName(), c.type);
  }
  // The objects of the loop are still alive, so the counts add up over the cases: four of the five
  // types are colliders and one is a body. The MeshCollider counts although it was given no mesh.
  EXPECT_EQ(world->colliderCount(), 4);
  EXPECT_EQ(world->bodyCount(), 1);
}

TEST_F(ColliderTest, AuthoredFieldsAreReadWhenTheColliderEntersTheWorld) {
  // The way a loader fills a component: fields first, then the object comes alive.
  Object* o = Make("Crate", glm::vec3(0.f, 0.f, 10.f));
  // While the object is inactive the collider is not yet in the world, so the size written below
  // has to be picked up on activation.
  o->SetActive(false);
  auto* box = o->AddComponent<BoxCollider>();
  struct SizeWriter : FieldVisitor {
    void Visit(std::string_view name, FieldValue v) override {
      // The variant holds a pointer to the component's own field, so writing through it changes
      // the collider directly, without a setter call.
      if (name == "size") *std::get<glm::vec3*>(v) = glm::vec3(1.f, 1.f, 3.f);
    }
  } writer;
  box->Fields(writer);
  o->SetActive(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), glm::vec3(0.f, 0.f, 1.f), INFINITY, hit));
  // The box is 3 deep around z = 10, so its near face is at 10 - 1.5 = 8.5.
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

TEST_F(ColliderTest, BadMeshIsLoggedAndLeftWithoutAShape) {
  QuietLogForTest quiet;
  struct Case {
    const char* what;
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    const char* expected;
  };
  // A 2 x 2 square in the plane z = 0, across the path of the ray along +Z once its object stands
  // at z = 5.
  const std::vector<glm::vec3> quad{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  const Case cases[] = {
      {"index past the end", quad, {0, 1, 4}, "index 4 is outside the 4 vertices"},
      {"negative index", quad, {0, -1, 2}, "index -1 is outside"},
      {"partial triangle", quad, {0, 1, 2, 3}, "4 indices is not a whole number of triangles"},
      {"no triangles", quad, {}, "no triangles"},
      {"not finite", {{0, 0, 0}, {1, 0, 0}, {0, std::nanf(""), 0}}, {0, 1, 2}, "a vertex is not finite"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    Object* o = Make(std::string("Mesh ") + c.what, glm::vec3(0.f, 0.f, 5.f));
    auto* mesh = o->AddComponent<MeshCollider>();
    mesh->SetMesh(c.vertices, c.indices);
    // The message has to name both the component and its object, so that bad data can be traced to
    // its source.
    EXPECT_TRUE(log.Contains("MeshCollider on 'Mesh " + std::string(c.what) + "'")) << c.what;
    EXPECT_TRUE(log.Contains(c.expected)) << c.what;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.f), glm::vec3(0.f, 0.f, 1.f), INFINITY, hit)) << c.what;
    // Steps and ray casts do not keep complaining about the same data.
    const int lines = static_cast<int>(log.Lines().size());
    Step(3);
    // The count is taken after the first ray cast and must hold over three steps: bad data is
    // reported when set, not on each use.
    EXPECT_EQ(static_cast<int>(log.Lines().size()), lines) << c.what;
    // Fixed data make it solid.
    mesh->SetMesh(quad, {0, 1, 2, 0, 2, 3});
    // The same component recovers through a second SetMesh; it need not be removed and added
    // again.
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0.f), glm::vec3(0.f, 0.f, 1.f), INFINITY, hit)) << c.what;
    // The next case puts its mesh in the same place, and its ray must miss, so the repaired square
    // has to be gone by then.
    DestroyNow(o);
  }
}

TEST_F(ColliderTest, ConcaveMeshOnABodyUsesItsHull) {
  QuietLogForTest quiet;
  LogCapture log;
  Object* o = Make("Magazine", glm::vec3(0.f, 0.f, 5.f));
  auto* body = o->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  // The triangles cover one face, but the eight vertices are the corners of a cube with side 2,
  // which is the shape their hull has.
  o->AddComponent<MeshCollider>()->SetMesh(
      {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
      {0, 1, 2, 0, 2, 3});
  EXPECT_TRUE(log.Contains("cannot carry a concave mesh"));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), glm::vec3(0.f, 0.f, 1.f), INFINITY, hit));
  // The cube reaches one unit towards the ray from z = 5, so the hit is at 5 - 1 = 4.
  EXPECT_NEAR(hit.distance, 4.f, 2e-3f);
  EXPECT_EQ(hit.rigidbody(), body);
}

TEST_F(ColliderTest, CapsuleWithAnUnknownAxisStandsUpright) {
  QuietLogForTest quiet;
  LogCapture log;
  auto* capsule = Make("Post", glm::vec3(0.f, 0.f, 0.f))->AddComponent<CapsuleCollider>();
  capsule->SetDirection(7);
  EXPECT_TRUE(log.Contains("direction 7 is not 0 (X), 1 (Y) or 2 (Z)"));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f, 5.f, 0.f), glm::vec3(0.f, -1.f, 0.f), INFINITY, hit));
  // From y = 5 down to a hit after 4 units puts the top of the capsule at y = 1.
  EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
}

TEST_F(ColliderTest, TinyMassIsRaisedWithAWarning) {
  QuietLogForTest quiet;
  LogCapture log;
  Rigidbody* body = Ball("Dust", glm::vec3(0.f));
  body->SetMass(0.f);
  EXPECT_TRUE(log.Contains("Rigidbody on 'Dust': mass"));
  // The raised value is not spelled out; the check below reads mass() back, so the minimum can
  // change without breaking this test.
  EXPECT_GT(body->mass(), 0.f);
  body->AddForce(glm::vec3(1e-4f, 0.f, 0.f), ForceMode::Impulse);
  // An impulse changes velocity by impulse / mass, so a mass left at zero would give no finite
  // result here.
  EXPECT_NEAR(body->velocity().x, 1e-4f / body->mass(), 1e-3f);
}

}  // namespace
}  // namespace tr::test
