/*
 * Checks what a RenderQueue gathers for a camera and the geometric tests used to leave out lights.
 * The queue tests build a small scene through the fixture, call Build and compare object names in
 * order, so both the selection and the sorting are covered. The tests of DistanceToBounds,
 * LitFaceInView and OutsideCone need no engine: they are tables of a mesh, a model matrix and the
 * expected answer.
 */
#include "platform/render/RenderQueue.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "tests/platform/render/RenderFixture.h"

namespace tr::test {
namespace {

class RenderQueueTest : public RenderFixture {
 protected:
  MeshRenderer* MakeBox(const char* name, glm::vec3 position, int layer = 0, bool transparent = false) {
    Object* o = Make(name, position);
    o->SetLayer(layer);
    auto* r = o->AddComponent<MeshRenderer>();
    if (transparent) r->material.renderMode = RenderMode::Transparent;
    return r;
  }
  // Keeps the order of the items, so comparing the result with a list of names also checks the
  // sorting.
  static std::vector<std::string> Names(const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.renderer->object().name());
    return out;
  }
};

constexpr int WEAPON_LAYER = 8;

TEST_F(RenderQueueTest, CamerasSeeOnlyTheLayersInTheirMask) {
  Camera* world = MakeCamera();
  world->cullingMask = ~(1 << WEAPON_LAYER);
  Camera* weapon = MakeCamera();
  weapon->cullingMask = 1 << WEAPON_LAYER;
  weapon->clearFlags = CameraClearFlags::Depth;
  MakeBox("range", {0, 0, 10});
  MakeBox("rifle", {0, 0, 2}, WEAPON_LAYER);
  MakeBox("target", {1, 0, 20}, 3);
  auto* smoke = Make("smoke", {0, 0, 3});
  smoke->SetLayer(WEAPON_LAYER);
  smoke->AddComponent<ParticleSystem>()->Emit(3);

  RenderQueue q;
  q.Build(*world);
  EXPECT_EQ(Names(q.opaque), (std::vector<std::string>{"range", "target"}));  // front to back
  EXPECT_TRUE(q.particles.empty());
  // The same queue is used again: Build has to drop the earlier results, or range and target would
  // still be listed beside rifle.
  q.Build(*weapon);
  EXPECT_EQ(Names(q.opaque), (std::vector<std::string>{"rifle"}));
  // One entry for the system, not one for each of its three particles.
  EXPECT_EQ(q.particles.size(), 1u);

  // A disabled renderer, an inactive object and a layer out of range are never drawn.
  weapon->cullingMask = -1;
  FindObject("range")->GetComponent<MeshRenderer>()->SetEnabled(false);
  FindObject("target")->SetActive(false);
  // A mask of -1 sets 32 bits, for layers 0 to 31, so layer 40 has no bit even there.
  MakeBox("odd", {0, 0, 5}, 40);
  q.Build(*weapon);
  EXPECT_EQ(Names(q.opaque), (std::vector<std::string>{"rifle"}));
}

TEST_F(RenderQueueTest, ViewCullingAndBlendedOrder) {
  Camera* cam = MakeCamera();
  MakeBox("behind", {0, 0, -5});
  MakeBox("far left", {-200, 0, 10});
  MakeBox("beyond far plane", {0, 0, 2000});
  // At 60 degrees the view reaches 10 * tan(30) = 5.77 up at z = 10, below this centre at 5.9. A
  // box of side 1 has its lower front edge at y = 5.4, z = 9.5, where the view reaches 5.48, so it
  // must be kept.
  MakeBox("edge", {0, 5.9f, 10});  // centre outside the view, corner inside
  MakeBox("glass near", {0, 0, 4}, 0, true);
  MakeBox("glass far", {0, 0, 8}, 0, true);
  MakeBox("glass mid", {0.5f, 0, 6}, 0, true);
  RenderQueue q;
  q.Build(*cam);
  EXPECT_EQ(Names(q.opaque), (std::vector<std::string>{"edge"}));
  EXPECT_EQ(q.culled, 3);
  // Farthest first, at 8, 6 and 4, because a blended surface has to be drawn over what lies behind
  // it.
  EXPECT_EQ(Names(q.transparent), (std::vector<std::string>{"glass far", "glass mid", "glass near"}));
}

TEST_F(RenderQueueTest, LightsReachingTheViewDirectionalFirstThenNearest) {
  Camera* cam = MakeCamera();
  auto light = [&](const char* name, LightType type, glm::vec3 pos, float range = 10.f) {
    auto* l = Make(name, pos)->AddComponent<Light>();
    l->type = type;
    l->range = range;
    return l;
  };
  light("lamp far", LightType::Point, {0, 0, 30});
  light("lamp near", LightType::Point, {0, 0, 5});
  // Its range of 10 carries the light from z = -3 to z = 7, in front of the camera; the next one
  // ends at z = -25 and is left out.
  light("behind, reaching", LightType::Spot, {0, 0, -3}, 10.f);
  light("behind, short", LightType::Point, {0, 0, -30}, 5.f);
  light("sun", LightType::Directional, {0, 100, -100});
  light("off", LightType::Point, {0, 0, 2})->SetEnabled(false);
  light("dark", LightType::Point, {0, 0, 2})->intensity = 0.f;
  RenderQueue q;
  q.Build(*cam);
  std::vector<std::string> names;
  for (Light* l : q.lights) names.push_back(l->object().name());
  // The sun leads although its position is the farthest away; the others follow by distance from
  // the camera: 3, 5 and 30.
  EXPECT_EQ(names, (std::vector<std::string>{"sun", "behind, reaching", "lamp near", "lamp far"}));

  // With the four already listed this offers 24 lights, more than the queue takes; the cap must
  // cut point lights and keep the sun.
  for (int i = 0; i < 20; ++i) light("many", LightType::Point, {0, 0, 3.f + static_cast<float>(i)});
  q.Build(*cam);
  EXPECT_EQ(q.lights.size(), static_cast<size_t>(RenderQueue::MAX_LIGHTS));
  EXPECT_EQ(q.lights.front()->object().name(), "sun");
}

// A floor's bounding sphere takes in a lamp above it that cannot light it; its box does not.
TEST(DistanceToBoundsTest, MeasuresToTheBoxUnderItsModelMatrix) {
  const auto floor = Mesh::Primitive(PrimitiveType::Box, {80, 1, 160});
  const glm::mat4 turned = glm::rotate(glm::mat4(1.f), glm::radians(90.f), glm::vec3(0, 1, 0));
  const glm::mat4 stretched = glm::scale(glm::mat4(1.f), glm::vec3(2, 1, 1));
  // A box turned under a parent scaled along another axis is sheared: its sphere stands in.
  const glm::mat4 sheared = stretched * glm::rotate(glm::mat4(1.f), glm::radians(45.f), glm::vec3(0, 1, 0));
  const auto unit = Mesh::Primitive(PrimitiveType::Box, glm::vec3(1));
  // The floor's half extents are 40, 0.5 and 80. Off its corner the gaps are 43 - 40 = 3 and 84 -
  // 80 = 4, so the distance is 5; turned, its half width of 40 lies along z and leaves 50 - 40 =
  // 10. The sheared box has a half diagonal of 0.5 * sqrt(3) and a longest matrix column of
  // sqrt(2.5), so its sphere has a radius of about 1.37 and lies 1.63 from the point.
  struct Case {
    const char* name;
    // A reference into the shared meshes above, which must stay alive while the table is in use.
    const Mesh& mesh;
    glm::mat4 model;
    glm::vec3 point;
    float distance;
  } cases[] = {
      {"inside", *floor, glm::mat4(1.f), {10, 0, 70}, 0.f},
      {"above the top face", *floor, glm::mat4(1.f), {-13, 10, 7}, 9.5f},
      {"off a corner", *floor, glm::mat4(1.f), {43, 0.5f, 84}, 5.f},
      {"turned: its long side along x", *floor, turned, {70, 0, 0}, 0.f},
      {"turned: beyond its short side", *floor, turned, {0, 0, 50}, 10.f},
      {"scaled with its parent", *unit, stretched, {3, 0, 0}, 2.f},
      {"sheared: to the sphere", *unit, sheared, {0, 0, 3}, 3.f - 0.5f * std::sqrt(3.f) * std::sqrt(2.5f)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(DistanceToBounds(c.mesh, c.model, c.point), c.distance, 1e-4f) << c.name;
}

// A light behind every face the camera sees leaves a box dark: a roof seen from below under the
// sun, a wall turned from it.
TEST(LitFaceInViewTest, LightMustBeInFrontOfAFaceInView) {
  const auto slab = Mesh::Primitive(PrimitiveType::Box, {10, 1, 10});
  const auto unit = Mesh::Primitive(PrimitiveType::Box, glm::vec3(1));
  const glm::mat4 still(1.f);
  const glm::mat4 upsideDown = glm::rotate(still, glm::radians(180.f), glm::vec3(1, 0, 0));
  const glm::mat4 mirrored = glm::scale(still, glm::vec3(-1, 1, 1));
  const glm::vec4 sun(0, 0.82f, -0.57f, 0);
  struct Case {
    const char* name;
    const Mesh& mesh;
    glm::mat4 model;
    glm::vec3 eye;
    // With w = 0 this is the direction towards the light, with w = 1 the position of a lamp.
    glm::vec4 light;
    bool lit;
  } cases[] = {
      {"floor under the sun", *slab, still, {0, 5, 0}, sun, true},
      {"floor, light from below", *slab, still, {0, 5, 0}, {0, -1, 0, 0}, false},
      {"roof from below under the sun", *slab, still, {0, -5, 0}, sun, false},
      {"roof from below, its front edge in the sun", *slab, still, {0, -5, -20}, sun, true},
      {"roof from below, a lamp below it", *slab, still, {0, -5, 0}, {0, -3, 0, 1}, true},
      {"roof from below, a lamp above it", *slab, still, {0, -5, 0}, {0, 3, 0, 1}, false},
      {"a corner: three faces, the light behind all", *unit, still, {10, 10, 10}, {-1, -1, -1, 0}, false},
      {"a corner: the top face lit", *unit, still, {10, 10, 10}, {-1, 0.2f, -1, 0}, true},
      {"upside down: its underside faces up", *slab, upsideDown, {0, 5, 0}, {0, 1, 0, 0}, true},
      {"mirrored, a lamp on the side in view", *unit, mirrored, {5, 0, 0}, {3, 0, 0, 1}, true},
      {"mirrored, a lamp behind", *unit, mirrored, {5, 0, 0}, {-3, 0, 0, 1}, false},
  };
  // Moving the eye changes which faces count: from (0, -5, 0) just the slab's underside is in
  // view, and the sun is above it. From (0, -5, -20) the side at z = -5 is in view too, and the
  // sun, leaning towards -z, lights it.
  for (const Case& c : cases) EXPECT_EQ(LitFaceInView(c.mesh, c.model, c.eye, c.light), c.lit) << c.name;
}

// The booth lamp of a hall: 22 up, shining down and a little forward, 70 degrees wide. The
// ceiling's baffle spans the hall above it, so its bounding sphere holds the lamp.
TEST(OutsideConeTest, LeavesOutBoxesWhollyOutsideTheCone) {
  const glm::vec3 apex(0, 22, 4);
  const glm::vec3 down =
      glm::normalize(glm::vec3(0, -std::sin(glm::radians(80.f)), std::cos(glm::radians(80.f))));
  const float half = glm::radians(35.f);
  // At (0, 30, 40) its centre is about 36.9 from the lamp and its bounding sphere has a radius of
  // about 42.2, so a sphere test would keep it. Its underside at y = 26 is above the lamp at 22,
  // and the box is outside.
  const auto baffle = Mesh::Primitive(PrimitiveType::Box, {84, 8, 1.2f});
  const auto unit = Mesh::Primitive(PrimitiveType::Box, glm::vec3(1));
  const auto at = [](glm::vec3 p) { return glm::translate(glm::mat4(1.f), p); };
  // The cone's edge 10 below the apex, in the plane x = 0: a point on it, and the direction off it.
  const glm::vec3 edgeDirection =
      glm::vec3(glm::rotate(glm::mat4(1.f), half, glm::vec3(1, 0, 0)) * glm::vec4(down, 0.f));
  const glm::vec3 edge = apex + edgeDirection * 10.f;
  glm::vec3 outwards = glm::normalize(glm::cross(glm::vec3(1, 0, 0), edgeDirection));
  if (glm::dot(outwards, down) > 0.f) outwards = -outwards;  // away from the axis
  // A unit box reaches at most 0.87 from its centre, so 0.9 off the edge puts it wholly outside
  // the cone, while 0.3 off leaves part of it inside.
  struct Case {
    const char* name;
    const Mesh& mesh;
    glm::mat4 model;
    bool outside;
  } cases[] = {
      {"a baffle over the lamp", *baffle, at({0, 30, 40}), true},
      {"a baffle low enough to dip into the cone", *baffle, at({0, 10, 10}), false},
      {"a floor under it", *baffle, at({0, 0, 8}), false},
      {"the lamp inside the box", *unit, at(apex), false},
      {"behind the lamp", *unit, at(apex - down * 3.f), true},
      {"just outside the edge", *unit, at(edge + outwards * 0.9f), true},
      {"straddling the edge", *unit, at(edge + outwards * 0.3f), false},
      {"on the axis, far", *unit, at(apex + down * 30.f), false},
  };
  for (const Case& c : cases) EXPECT_EQ(OutsideCone(c.mesh, c.model, apex, down, half), c.outside) << c.name;
  // A cone as wide as a half-space is never judged this way.
  EXPECT_FALSE(OutsideCone(*unit, at(apex - down * 3.f), apex, down, glm::half_pi<float>()));
}

}  // namespace
}  // namespace tr::test
