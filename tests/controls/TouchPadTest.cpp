// The workbench's orbit camera: orbit limits, zoom, pinch, inertia, the return to the start pose,
// and the presses and releases it publishes for the trigger.
#include "controls/TouchPad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "progress/GameBase.h"
#include "tests/support/GameHarness.h"

namespace tenring::test {
namespace {

// Pixels in one pointer unit on a screen 1080 high; it has to follow if the test screen's height
// changes.
constexpr float PIXELS_PER_UNIT = 1080.f / TouchPad::POINTER_UNITS_PER_SCREEN_HEIGHT;

// A camera orbiting a pivot at the origin, with the spec's defaults, a 60 degree pitch limit and
// a sideways shift of 3 units; the touch area covers the screen.
class TouchPadTest : public ::testing::Test {
 protected:
  // Screen and GameBase are shared by the whole process, so values left by another test are put
  // back before the scene loads.
  void SetUp() override {
    tr::ui::Screen::Reset();
    GameBase::Shared()->choose = 0;
    std::string error;
    ASSERT_NE(h.LoadSceneJson(R"({"objects": [
      {"name": "Camera", "id": "cam", "position": [0, 0, -18], "components": [{"type": "Camera"}]},
      {"name": "Pivot", "id": "pivot"},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform", "fields": {
         "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}], "children": [
        {"name": "Area", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
           "sizeDelta": [0, 0]}}, {"type": "Image", "fields": {"color": [0, 0, 0, 0]}},
           {"type": "TouchPad", "fields": {"cam": {"ref": "cam"}, "pointViewTrans": {"ref": "pivot"},
             "constraints": [0, 60], "startPos": [0, 0, -18], "offset": [3, 0, 0]}}]}]}]})",
                              &error),
              nullptr)
        << error;
    h.Step();
    pad = tr::FindObject("Area")->GetComponent<TouchPad>();
    ASSERT_NE(pad, nullptr);
    // The streams belong to the class, not to this pad, and the handlers capture this, so TearDown
    // has to dispose of them before the fixture goes.
    downs = TouchPad::onDownPointer().Subscribe([this](tr::ui::PointerEventData) { ++downCount; });
    ups = TouchPad::onUpPointer().Subscribe([this](tr::ui::PointerEventData) { ++upCount; });
  }
  void TearDown() override {
    downs.Dispose();
    ups.Dispose();
  }

  static tr::ui::PointerEventData Pointer(int id, glm::vec2 pixels) {
    tr::ui::PointerEventData e;
    e.pointerId = id;
    e.isTouch = true;
    e.position = pixels;
    return e;
  }
  // One finger: begin, moves of `step` pixels each frame, then the end after `hold` more frames.
  void Flick(glm::vec2 step, int moves, int hold) {
    glm::vec2 at(960, 540);
    pad->OnPointerDown(Pointer(0, at));
    pad->OnBeginDrag(Pointer(0, at));
    for (int i = 0; i < moves; ++i) {
      at += step;
      pad->OnDrag(Pointer(0, at));
      // No frame follows the last move, so hold alone sets how many frames pass between it and the
      // release.
      if (i + 1 < moves) h.Step();
    }
    h.Step(hold);
    pad->OnEndDrag(Pointer(0, at));
    pad->OnPointerUp(Pointer(0, at));
  }
  tr::Transform& Cam() { return pad->cam->transform(); }

  GameHarness h;
  tr::ui::EventSystem events;
  TouchPad* pad = nullptr;
  tr::rx::Subscription downs, ups;
  int downCount = 0, upCount = 0;
};

TEST_F(TouchPadTest, ThePitchStaysWithinItsLimitAndItsStepsShrinkTowardsIt) {
  for (float sign : {1.f, -1.f}) {
    pad->rotXAxis = 0.f;
    pad->Orbit(0.f, sign * 10.f);
    EXPECT_FLOAT_EQ(pad->rotXAxis, sign * 10.f) << "full steps away from the limit";
    pad->rotXAxis = sign * 59.4f;  // 1 - 59.4/60 = 0.01: the smallest factor
    pad->Orbit(0.f, sign * 1.f);
    EXPECT_NEAR(pad->rotXAxis, sign * 59.5f, 1e-4f) << "a step of sqrt(0.01) at the limit";
    // Even the smallest factor lets a step of 25 move 0.1 x 25 = 2.5 degrees, so 200 of them would
    // run far past 60 if the angle were not also clamped.
    for (int i = 0; i < 200; ++i) pad->Orbit(3.f, sign * 25.f);
    EXPECT_LE(std::abs(pad->rotXAxis), 60.f);
    EXPECT_NEAR(glm::length(Cam().position()), pad->distance, 1e-3f) << "the camera stays on its sphere";
  }
}

TEST_F(TouchPadTest, ZoomStepsFromTheMeasuredDistanceWithinItsLimitsAndTheShiftAddsNothing) {
  struct Case {
    float from, step;  // a button click steps by +-zoomStepButton from GetDistance
    float expected;
  };
  // The last three rows show the limits of 7 and 30: 7.5 - 1 is held at 7, 29.6 + 1 at 30, and 40
  // is already cut by the first SetZoom. The measured and the stored distance have to agree.
  for (const Case& c :
       {Case{18, -1, 17}, Case{18, 1, 19}, Case{7.5f, -1, 7}, Case{29.6f, 1, 30}, Case{40, 0, 30}}) {
    SCOPED_TRACE(c.from);
    pad->SetZoom(c.from, false);
    pad->SetZoom(pad->GetDistance() + c.step, false);
    EXPECT_NEAR(pad->GetDistance(), c.expected, 1e-3f);
    EXPECT_FLOAT_EQ(pad->distance, c.expected);
  }
  // With a shop panel open every pose carries the shift, but zooming in place stays in place.
  pad->isOffset = true;
  pad->SetZoom(12.f, false);
  // Each pass feeds the measured distance back in. Were the shift of 3 part of it, the first pass
  // would read sqrt(144 + 9) = 12.37 and the camera would creep away.
  for (int i = 0; i < 50; ++i) pad->SetZoom(pad->GetDistance(), false);
  EXPECT_NEAR(pad->GetDistance(), 12.f, 1e-3f);
  EXPECT_NEAR(glm::length(Cam().position() - pad->offset), 12.f, 1e-3f);
}

TEST_F(TouchPadTest, APinchMovingTheFingersApartComesCloserByItsStepPerUnit) {
  pad->SetZoom(18.f, false);
  const glm::vec2 a(700, 540), b(1100, 540);
  pad->OnPointerDown(Pointer(0, a));
  pad->OnPointerDown(Pointer(1, b));
  // These drags stay in place: a pinch needs a position from each finger before it has a gap to
  // compare with.
  pad->OnDrag(Pointer(0, a));
  pad->OnDrag(Pointer(1, b));  // each finger has moved once: the pinch counts from here
  EXPECT_FLOAT_EQ(pad->distance, 18.f);
  // The gap grows by one unit, so the camera comes 0.5 closer, to 17.5. Finger 0 then follows by
  // the same amount, which restores both gap and distance: the pinch depends on the gap, not on
  // where the fingers are.
  pad->OnDrag(Pointer(1, b + glm::vec2(PIXELS_PER_UNIT, 0)));  // one world unit apart, times kSensitivity 5
  EXPECT_NEAR(pad->GetDistance(), 18.f - 0.1f * 5.f, 1e-3f);
  pad->OnDrag(Pointer(0, a + glm::vec2(PIXELS_PER_UNIT, 0)));  // together again
  EXPECT_NEAR(pad->GetDistance(), 18.f, 1e-3f);
}

TEST_F(TouchPadTest, TheCameraReturnsTenSecondsAfterTheLastDragUnlessADragComesFirst) {
  Flick({200, 0}, 3, 30);
  const float turned = pad->rotYAxis;
  ASSERT_GT(std::abs(turned), 10.f);
  h.StepSeconds(9.0);
  Flick({-40, 0}, 2, 30);  // within the ten seconds: the pending return is dropped
  // About 14 s after the first release but 5 s after the second, so a return still pending from
  // the first would have fired. Another 6 s makes 11 after the second, past its ten.
  h.StepSeconds(5.0);
  EXPECT_GT(std::abs(pad->rotYAxis), 10.f) << "no return 14 s after the first drag";
  h.StepSeconds(6.0);
  EXPECT_FLOAT_EQ(pad->rotYAxis, 0.f);
  EXPECT_NEAR(glm::distance(Cam().position(), glm::vec3(0, 0, -18)), 0.f, 1e-3f);
}

TEST_F(TouchPadTest, AFlickReleasedInTheFrameOfItsLastMoveCoastsWithoutNaN) {
  pad->OnBeginDrag(Pointer(0, {960, 540}));
  // With no step before the release the drag lasts zero time. A speed worked out as distance over
  // time would not be finite, and would spread to the angles and the camera's position.
  pad->OnDrag(Pointer(0, {1400, 300}));
  pad->OnEndDrag(Pointer(0, {1400, 300}));  // dragTime 0
  h.Step(90);
  EXPECT_TRUE(std::isfinite(pad->rotXAxis) && std::isfinite(pad->rotYAxis));
  const glm::vec3 p = Cam().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(TouchPadTest, AFlickCoastsAsFarAtEveryFrameRate) {
  std::vector<float> coasts;
  for (double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
    SCOPED_TRACE(dt);
    h.engine().SetFixedDeltaTime(dt);
    pad->GoStart(true, 0.f);
    pad->rotYAxis = 0.f;
    // The same gesture: one move, then the release 0.1 s later.
    pad->OnBeginDrag(Pointer(0, {960, 540}));
    pad->OnDrag(Pointer(0, {960 + 30, 540}));
    // Taken after the move, so the difference below is the coasting alone.
    const float dragged = pad->rotYAxis;
    h.StepSeconds(0.1);
    pad->OnEndDrag(Pointer(0, {990, 540}));
    h.StepSeconds(1.5);
    coasts.push_back(pad->rotYAxis - dragged);
  }
  // The 60 Hz run is the reference, and a coast near zero would make the ratios meaningless. The 8
  // % allows for the gesture itself: 0.1 s is 3 frames at 30 Hz but 14.4 at 144 Hz, so the
  // releases cannot fall at the same moment.
  ASSERT_GT(coasts[1], 0.5f);
  for (float c : coasts) EXPECT_NEAR(c / coasts[1], 1.f, 0.08f);
}

TEST_F(TouchPadTest, PressesAndReleasesLetAPinchGoOfTheTrigger) {
  struct Step {
    bool down;
    int id;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int downs, ups;
  };
  const Case cases[] = {
      {"one finger", {{true, 0}, {false, 0}}, 1, 1},
      {"a second finger lands: released", {{true, 0}, {true, 1}}, 1, 1},
      {"finger 0 lifted first: the last release counts",
       {{true, 0}, {true, 1}, {false, 0}, {false, 1}},
       1,
       2},
      {"finger 1 alone never pulls", {{true, 1}, {false, 1}}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    downCount = upCount = 0;
    for (const Step& s : c.steps) {
      if (s.down)
        pad->OnPointerDown(Pointer(s.id, {500, 500}));
      else
        pad->OnPointerUp(Pointer(s.id, {500, 500}));
    }
    // These lifts come before the checks and can publish releases of their own, so ups is a lower
    // bound while downs is exact.
    for (int id : {0, 1}) pad->OnPointerUp(Pointer(id, {500, 500}));  // leave no finger down
    EXPECT_EQ(downCount, c.downs);
    EXPECT_GE(upCount, c.ups);
  }
}

TEST_F(TouchPadTest, TheMouseDragsTheOrbitAndItsWheelZoomsByTheButtonsStep) {
  pad->SetZoom(18.f, false);
  const float yaw = pad->rotYAxis;
  h.Drag(tr::Input::MOUSE_LEFT, {600, 500}, {900, 500}, 5, false);
  h.Step();
  EXPECT_GT(pad->rotYAxis, yaw + 5.f) << "dragging right turns the camera";
  EXPECT_EQ(downCount, 1);
  EXPECT_GE(upCount, 1) << "a drag lets the trigger go";
  tr::ui::PointerEventData wheel = Pointer(0, {500, 500});
  wheel.scrollDelta = {0, 2};
  pad->OnScroll(wheel);
  // Two notches of one unit bring 18 to 16; the frames give the zoom time to arrive.
  h.Step(20);
  EXPECT_NEAR(pad->GetDistance(), 16.f, 1e-2f);
}

TEST_F(TouchPadTest, AGamepadsRightStickOrbitsAndAShoulderStepsTheZoomOncePerPress) {
  pad->SetZoom(18.f, false);
  tr::Input& input = *tr::Input::Instance();
  const float yaw = pad->rotYAxis;
  input.SetAxis(TouchPad::ORBIT_AXIS_X, 1.f);
  h.StepSeconds(0.5);
  input.SetAxis(TouchPad::ORBIT_AXIS_X, 0.f);
  EXPECT_NEAR(pad->rotYAxis - yaw, TouchPad::STICK_DEGREES_PER_SECOND * 0.5f, 3.f);
  input.SetAxis(TouchPad::ZOOM_AXIS, 1.f);  // held: one step
  h.Step(30);
  input.SetAxis(TouchPad::ZOOM_AXIS, 0.f);
  // A frame with the axis at rest separates the two presses, since a held axis counts once.
  h.Step();
  EXPECT_NEAR(pad->GetDistance(), 17.f, 1e-2f);
  input.SetAxis(TouchPad::ZOOM_AXIS, -1.f);
  h.Step(30);
  EXPECT_NEAR(pad->GetDistance(), 18.f, 1e-2f);
  input.SetAxis(TouchPad::ZOOM_AXIS, 0.f);
}

TEST_F(TouchPadTest, ItsZoomAndOrbitWorkFromCreationBeforeItsStart) {
  tr::Object* o = tr::Engine::Get().CreateObject("Late pad");
  auto* late = o->AddComponent<TouchPad>();
  late->cam = pad->cam;
  // No step has run since AddComponent, so both calls must work without Start. They move the first
  // pad's camera, which Cam() still reads.
  late->SetZoom(12.f, false);  // in the frame of its creation, as the game mode's enabling calls it
  late->Orbit(0.f, 0.f);
  EXPECT_FLOAT_EQ(late->distance, 12.f);
  EXPECT_NEAR(glm::length(Cam().position()), 12.f, 1e-3f);
}

TEST_F(TouchPadTest, AWeaponsFieldOfViewOvershootsThenSettles) {
  GameBase::Shared()->choose = 4;
  // Switching the pad off and on runs its enabling again with the new choice: the field of view is
  // 25 at once, then rises more than 0.2 past 35 and comes back.
  pad->object().SetActive(false);
  pad->object().SetActive(true);
  tr::Camera* cam = pad->cam.Get();
  EXPECT_FLOAT_EQ(cam->fieldOfView, 25.f);
  float most = 0.f;
  for (int i = 0; i < 60; ++i) {
    h.Step();
    most = std::max(most, cam->fieldOfView);
  }
  EXPECT_GT(most, 35.2f);
  EXPECT_NEAR(cam->fieldOfView, 35.f, 1e-3f);
  // The shared choice outlives this fixture, so a later suite could otherwise start with 4.
  GameBase::Shared()->choose = 0;
}

}  // namespace
}  // namespace tenring::test
