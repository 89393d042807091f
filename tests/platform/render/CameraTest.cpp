/*
 * Checks how a camera maps between world and screen, and how cameras are chosen and ordered.
 * Points are projected to pixels, with the depth kept in z, and taken back again; rays go the
 * other way, from a pixel into the world. The screen size is shared state that sets the aspect, so
 * the projection tests set it before they project anything. The last two tests cover which camera
 * is the main one and the order of drawing.
 */
#include <cmath>

#include "platform/render/Camera.h"
#include "tests/platform/render/RenderFixture.h"

namespace tr::test {
namespace {

using CameraTest = RenderFixture;

TEST_F(CameraTest, WorldAndScreenPointsRoundTripForAnyPose) {
  struct Case {
    const char* name;
    glm::vec3 position, euler;
    bool ortho;
    glm::ivec2 screen;
  };
  const Case cases[] = {
      {"identity", {0, 0, 0}, {0, 0, 0}, false, {1280, 720}},
      {"turned and raised", {1, 2, -5}, {-10, 30, 0}, false, {1280, 720}},
      {"rolled, portrait screen", {-3, 0.5f, 4}, {20, -140, 15}, false, {720, 1280}},
      {"orthographic", {0, 5, 0}, {90, 0, 0}, true, {800, 600}},
  };
  const glm::vec3 points[] = {{0, 0, 10}, {3, -2, 7}, {-4, 6, 25}, {0.1f, 0.2f, 0.5f}};
  for (const Case& c : cases) {
    Screen::SetSize(c.screen.x, c.screen.y);
    Camera* cam = MakeCamera(c.position, c.euler, 50.f);
    cam->orthographic = c.ortho;
    for (glm::vec3 local : points) {
      // The points are given in the camera's own space, so their z is already the depth expected
      // on screen, whatever the pose.
      const glm::vec3 world = cam->transform().TransformPoint(local);  // in front of the camera
      const glm::vec3 screen = cam->WorldToScreenPoint(world);
      EXPECT_NEAR(screen.z, local.z, 1e-3f) << c.name << ": z is the distance along forward";
      ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f, c.name);
    }
    DestroyNow(&cam->object());
  }
}

TEST_F(CameraTest, ProjectionIsLeftHandedWithAVerticalFieldOfView) {
  Screen::SetSize(1280, 720);
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 60.f);
  // Half the height of the view 10 units ahead: a vertical angle of 60 degrees leaves 30 above the
  // axis, and 10 * tan 30° is about 5.77.
  const float top = 10.f * std::tan(glm::radians(30.f));
  struct Case {
    glm::vec3 world;
    glm::vec3 screen;
  };
  // Screen points start at the bottom left with y going up. The last case lies halfway from the
  // centre to the lower left corner: (640 / 2, 360 / 2).
  const Case cases[] = {
      {{0, 0, 10}, {640, 360, 10}},                      // straight ahead: the centre
      {{0, top, 10}, {640, 720, 10}},                    // half the field of view up: the top edge
      {{top * 1280.f / 720.f, 0, 10}, {1280, 360, 10}},  // +X is right
      {{-top * 0.5f * 1280.f / 720.f, -top * 0.5f, 10}, {320, 180, 10}},
  };
  for (const Case& c : cases) ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.05f, "screen point");

  // Narrowing the field of view (aiming) zooms: the same point moves away from the centre.
  cam->fieldOfView = 30.f;
  const float zoomed = cam->WorldToScreenPoint({0, top, 10}).y;
  // The offset from the centre grows by tan 30° / tan 15°, about 2.15, so y becomes roughly 1136.
  // That is above the 720-pixel screen: points out of view are not clamped.
  EXPECT_NEAR(zoomed, 360.f + 360.f * std::tan(glm::radians(30.f)) / std::tan(glm::radians(15.f)), 0.05f);
}

TEST_F(CameraTest, ScreenPointRayStartsOnTheNearPlaneAndLooksThroughThePoint) {
  Screen::SetSize(1280, 720);
  Camera* cam = MakeCamera({2, 1, -3}, {0, 90, 0}, 60.f);  // looking along +X
  cam->nearClipPlane = 0.5f;
  const Ray centre = cam->ScreenPointToRay({640, 360});
  ExpectNear(centre.direction, {1, 0, 0}, 1e-4f, "centre ray follows forward");
  // The camera is at x = 2 and looks along +X, so a near plane at 0.5 puts the origin at 2.5.
  ExpectNear(centre.origin, {2.5f, 1, -3}, 1e-4f, "origin on the near plane");

  const Ray top = cam->ScreenPointToRay({640, 720});
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, glm::vec3(1, 0, 0)))), 30.f, 0.01f);
  EXPECT_GT(top.direction.y, 0.f);
  EXPECT_NEAR(glm::length(top.direction), 1.f, 1e-5f);
  // Any point along the ray maps back to the pixel it came from.
  const glm::vec3 s = cam->WorldToScreenPoint(top.GetPoint(7.f));
  EXPECT_NEAR(s.x, 640.f, 0.01f);
  EXPECT_NEAR(s.y, 720.f, 0.01f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraTaggedElseTheFirst) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera();
  Camera* tagged = MakeCamera();
  Camera* second = MakeCamera();
  EXPECT_EQ(Camera::main(), first);
  // The tag outranks the order of creation, but just while its camera is enabled, as the next
  // steps show.
  tagged->object().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  // An inactive object rules its camera out just as a disabled component does, so the choice moves
  // on to the next one.
  first->object().SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  DestroyNow(&second->object());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, DrawOrderIsAscendingDepthTiesInEnablingOrder) {
  // Made first but drawn last: depth 1 outweighs creation order. The two cameras left at the
  // default depth tie, and keep the order in which they were made.
  Camera* weapon = MakeCamera();
  weapon->depth = 1.f;
  Camera* world = MakeCamera();
  Camera* other = MakeCamera();
  Camera* back = MakeCamera();
  back->depth = -2.f;
  EXPECT_EQ(Camera::DrawOrder(), (std::vector<Camera*>{back, world, other, weapon}));
}

}  // namespace
}  // namespace tr::test
