/*
 * Holds a camera on a sphere around a pivot, described by yaw, pitch and distance, and moves it by
 * pointer, wheel, button and gamepad input. The inputs meet in Orbit and SetZoom, which work out
 * the pose from those three values plus the shift of an open panel. The pointer handlers count the
 * pointers that are down: one orbits and may press the trigger, two pinch. Moving the camera by
 * stick or drag cancels the pending return in disTimer and the coast in inertiaTween, and the
 * return is then armed again, ending in GoStart.
 */
#include "controls/TouchPad.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/rx/FrameSources.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "progress/GameBase.h"

namespace tenring {
namespace {

void KillTween(tr::Tween& t) {
  if (t.IsActive()) t.Kill();
}

void CompleteTween(tr::Tween& t) {
  if (t.IsActive()) t.Complete();
}

}  // namespace

void TouchPad::Fields(tr::FieldVisitor& f) {
  f("cam", cam);
  f("trans", trans);
  f("pointViewTrans", pointViewTrans);
  f("kSensitivity", kSensitivity);
  f("returnCameraTime", returnCameraTime);
  f("constraints", constraints);
  f("startPos", startPos);
  f("startRot", startRot);
  f("offset", offset);
  f("zoomUpBtn", zoomUpBtn);
  f("zoomDownBtn", zoomDownBtn);
  f("zoomStepButton", zoomStepButton);
  f("zoomStepTouch", zoomStepTouch);
  f("minZoom", minZoom);
  f("defaultZoom", defaultZoom);
  f("maxZoom", maxZoom);
  f("image", image);
}

// Everything the game mode's enabling may call (SetZoom, Orbit) is ready from creation, before
// this component's own enabling or start.
void TouchPad::OnCreate() {
  distance = defaultZoom;
  currentPosV2 = {};
  oldPosV2 = {};
}

void TouchPad::OnEnable() {
  if (!cam) cam = tr::Camera::main() ? tr::Camera::main()->SelfAs<tr::Camera>() : tr::Ref<tr::Camera>();
  if (!image)
    if (auto* own = object().GetComponent<tr::ui::Image>()) image = own->SelfAs<tr::ui::Image>();
  if (!trans && cam) trans = cam->object().Self();
  // The starting value for AlignWeaponFov, which animates from here to the weapon's own angle.
  if (tr::Camera* c = OrbitCamera()) c->fieldOfView = 25.f;
  AlignWeaponFov();
  // With a time of 0 this places the camera at the start pose and, more importantly, sets the
  // stored yaw and pitch that Orbit builds on.
  GoStart(true, 0.f);

  if (image) {
    auto& events = tr::ui::EventTrigger::Of(image->object());
    auto on = [this](tr::Event<const tr::ui::PointerEventData&>& ev,
                     void (TouchPad::*handler)(const tr::ui::PointerEventData&)) {
      // The connections are scoped: OnDisable disconnects the handlers by clearing the list, so
      // enabling again does not connect them twice.
      areaConnections.emplace_back(
          ev.Connect([this, handler](const tr::ui::PointerEventData& e) { (this->*handler)(e); }));
    };
    on(events.onBeginDrag, &TouchPad::OnBeginDrag);
    on(events.onDrag, &TouchPad::OnDrag);
    on(events.onEndDrag, &TouchPad::OnEndDrag);
    on(events.onPointerDown, &TouchPad::OnPointerDown);
    on(events.onPointerUp, &TouchPad::OnPointerUp);
    on(events.onScroll, &TouchPad::OnScroll);
  }
  if (zoomUpBtn)
    buttonConnections.emplace_back(
        zoomUpBtn->onClick.Connect([this] { SetZoom(GetDistance() - zoomStepButton, true); }));
  if (zoomDownBtn)
    buttonConnections.emplace_back(
        zoomDownBtn->onClick.Connect([this] { SetZoom(GetDistance() + zoomStepButton, true); }));
}

void TouchPad::OnDisable() {
  disTimer.Clear();
  dis.Clear();
  areaConnections.clear();
  buttonConnections.clear();
  // A release that comes while disabled is not seen here; a pointer left in the set would make the
  // next single press count as a second finger.
  pointersDown.clear();
  KillTween(inertiaTween);
  KillTween(camFieldTween);
}

void TouchPad::OnUpdate() {
  // A gamepad: the right stick orbits at a steady rate, a shoulder button steps the zoom once a press.
  const float x = tr::Input::GetAxis(ORBIT_AXIS_X);
  const float y = tr::Input::GetAxis(ORBIT_AXIS_Y);
  // Held at full deflection the stick turns 2 degrees per frame at 60 fps (120 / 60). The return
  // timer is cleared and armed again in every such frame, so its wait counts from the last frame
  // in which the stick was moved. A returnCameraTime of 0 turns the return off.
  if (x != 0.f || y != 0.f) {
    disTimer.Clear();
    KillTween(inertiaTween);
    const float step = STICK_DEGREES_PER_SECOND * tr::Time::deltaTime();
    Orbit(x * step, -y * step);
    if (returnCameraTime > 0.f)
      tr::rx::Timer(returnCameraTime)
          .Subscribe([this](std::int64_t) { GoStart(true, 0.5f); })
          .AddTo(disTimer);
  }
  // Acts on the change from 0 to a pressed value, so holding the button gives one step. Going
  // straight from 1 to -1 gives none until the axis has been back at 0.
  const float zoom = tr::Input::GetAxis(ZOOM_AXIS);
  if (zoom != 0.f && lastZoomAxis == 0.f)
    SetZoom(GetDistance() - zoomStepButton * (zoom > 0.f ? 1.f : -1.f), true);
  lastZoomAxis = zoom;
}

tr::Object* TouchPad::Trans() const {
  return trans ? trans.Get() : cam ? &cam->object() : nullptr;
}

// Null too when the orbited object carries no camera itself; field of view changes are then
// skipped while orbiting still works.
tr::Camera* TouchPad::OrbitCamera() const {
  tr::Object* t = Trans();
  return t ? t->GetComponent<tr::Camera>() : nullptr;
}

glm::vec3 TouchPad::PivotPosition() const {
  return pointViewTrans ? pointViewTrans->transform().position() : glm::vec3(0.f);
}

float TouchPad::ClampAngle(float angle, float min, float max) {
  // Takes off a single turn, so 370 becomes 10 before the limits apply, but 730 becomes 370 and
  // ends at max. min must not be above max, as std::clamp requires.
  if (angle < -360.f) angle += 360.f;
  if (angle > 360.f) angle -= 360.f;
  return std::clamp(angle, min, max);
}

void TouchPad::Orbit(float xRot, float yRot) {
  // A return glide still running is finished first, or its tweens would go on writing to the
  // transform and fight the pose set below. GoStart has already stored the glide's final angles,
  // so the turn continues from there.
  CompleteTween(offsetMoveTween);
  CompleteTween(offsetRotTween);
  rotYAxis += xRot;
  const float limit = constraints.y;
  // Slows the pitch towards the limit: with a limit of 80, a pitch of 60 gives 0.25, and its
  // square root halves the step. The floor of 0.01 leaves a tenth of the speed at the limit
  // itself, so the camera can always be turned back. A limit of 0 avoids the division and pins the
  // pitch to 0.
  const float f = limit > 0.f ? std::clamp(1.f - std::abs(rotXAxis) / limit, 0.01f, 1.f) : 0.01f;
  rotXAxis += std::sqrt(f) * yRot;
  rotXAxis = ClampAngle(rotXAxis, -limit, limit);
  tr::Object* t = Trans();
  if (!t) return;
  const glm::quat rotation = tr::Transform::FromEuler({rotXAxis, rotYAxis, 0.f});
  // The camera sits behind the pivot along its own forward axis, so the same rotation that places
  // it also makes it look at the pivot.
  const glm::vec3 position = rotation * glm::vec3(0.f, 0.f, -distance) + PivotPosition();
  t->transform().SetPositionAndRotation(position + Shift(), rotation);
}

void TouchPad::SetZoom(float value, bool isAnim) {
  value = std::clamp(value, minZoom, maxZoom);
  tr::Object* t = Trans();
  // Stored even without a camera object, so a zoom set early is used by the first Orbit that finds
  // one.
  distance = value;
  if (!t) return;
  // Taken from the transform rather than from the stored angles, so a zoom keeps the view as it is
  // at this moment; roll is dropped.
  const glm::vec3 euler = t->transform().eulerAngles();
  const glm::quat rotation = tr::Transform::FromEuler({euler.x, euler.y, 0.f});
  const glm::vec3 position = rotation * glm::vec3(0.f, 0.f, -value) + PivotPosition() + Shift();
  if (isAnim) {
    tr::tweens::LocalRotate(t->transform(), rotation, 0.2f);
    tr::tweens::Move(t->transform(), position, 0.2f);
  } else {
    t->transform().SetPositionAndRotation(position, rotation);
  }
}

float TouchPad::GetDistance() const {
  tr::Object* t = Trans();
  if (!t) return distance;
  // Measured from the transform, so during an animated zoom it gives the distance reached so far,
  // and a further step is taken from there.
  return glm::length(t->transform().position() - Shift() - PivotPosition());
}

void TouchPad::AlignWeaponFov() {
  tr::Camera* c = OrbitCamera();
  if (!c) return;
  // Indices up to 2 give 30 degrees, 3 to 5 give 35 and higher ones 40; without a GameBase the
  // index counts as 0.
  const int choose = GameBase::Shared() ? GameBase::Shared()->choose : 0;
  const float fov = choose <= 2 ? 30.f : choose <= 5 ? 35.f : 40.f;
  KillTween(camFieldTween);
  camFieldTween = tr::tweens::Float(
                      *c, [c] { return c->fieldOfView; }, [c](float v) { c->fieldOfView = v; }, fov, 1.f)
                      .SetEase(tr::Ease::OutBack);
}

void TouchPad::GoStart(bool isStart, float time) {
  KillTween(inertiaTween);
  tr::Object* t = Trans();
  if (!t) return;
  tr::Transform& tf = t->transform();
  KillTween(offsetMoveTween);
  KillTween(offsetRotTween);
  if (isStart) {
    offsetMoveTween = tr::tweens::Move(tf, startPos + Shift(), time);
    offsetRotTween = tr::tweens::Rotate(tf, tr::Transform::FromEuler(startRot), time);
    // The angles take their final values at once, ahead of the tweens, so that an Orbit during the
    // glide starts from the start pose.
    rotYAxis = startRot.y;
    rotXAxis = startRot.x;
  } else {
    // Takes the panel's shift back out when no panel is open; with isOffset set the camera stays
    // where it is.
    offsetMoveTween = tr::tweens::Move(tf, tf.position() - (isOffset ? glm::vec3(0.f) : offset), time);
    offsetRotTween = tr::tweens::Rotate(tf, tf.rotation(), time);
    // Read back from the actual pose, so the next Orbit goes on from what is on screen.
    const glm::vec3 euler = tf.eulerAngles();
    rotYAxis = euler.y;
    rotXAxis = euler.x;
  }
}

glm::vec3 TouchPad::WorldPoint(const glm::vec2& pixels) {
  // On a screen 1080 pixels high, 108 pixels make one unit. The lower bound of 1 avoids a division
  // by zero for a screen without height.
  const float k = POINTER_UNITS_PER_SCREEN_HEIGHT / static_cast<float>(std::max(1, tr::Screen::height()));
  return glm::vec3(pixels * k, 0.f);
}

bool TouchPad::IsPrimary(const tr::ui::PointerEventData& e) {
  return e.pointerId == 0 || (!e.isTouch && e.button == tr::ui::InputButton::Left);
}

float TouchPad::SafeDragTime() const {
  // Falls back to a 60 fps frame when no time has passed, which keeps the result above zero for
  // the division in OnEndDrag.
  const float frame = tr::Time::deltaTime() > 0.f ? tr::Time::deltaTime() : 1.f / 60.f;
  return std::max(dragTime, frame);
}

void TouchPad::OnPointerDown(const tr::ui::PointerEventData& e) {
  pointersDown.insert(e.pointerId);
  // The press pulls the trigger if it is the sole pointer and the primary one. A third pointer
  // publishes nothing.
  if (pointersDown.size() == 1) {
    if (IsPrimary(e)) downs.OnNext(e);
  } else if (pointersDown.size() == 2) {
    // A second finger makes a pinch: whatever the first one pulled is let go.
    ups.OnNext(e);
  }
}

void TouchPad::OnPointerUp(const tr::ui::PointerEventData& e) {
  pointersDown.erase(e.pointerId);
  // The last finger up releases, whichever finger it is.
  if (pointersDown.empty()) ups.OnNext(e);
}

void TouchPad::OnBeginDrag(const tr::ui::PointerEventData& e) {
  downPointV3 = dragPointV3 = WorldPoint(e.position);
  disTimer.Clear();
  KillTween(inertiaTween);
}

void TouchPad::OnDrag(const tr::ui::PointerEventData& e) {
  if (pointersDown.size() > 1) {
    Pinch(e);
    return;
  }
  lastMoveTime = tr::Time::time();
  pointV3 = WorldPoint(e.position);
  const glm::vec3 d = pointV3 - dragPointV3;
  // Units times sensitivity give degrees: 54 pixels on a 1080 screen are 0.5 units, or 2.5 degrees
  // at the default sensitivity of 5.
  deltaDragV3 = glm::vec3(d.x, -d.y, 0.f) * kSensitivity;
  if (IsPrimary(e)) {
    Orbit(deltaDragV3.x, deltaDragV3.y);
    // A turn of 2 degrees or more in one event means the player is swinging the camera, not
    // holding the trigger, so the trigger is let go.
    if (glm::length(deltaDragV3) >= 2.f) ups.OnNext(e);
  }
  dragPointV3 = pointV3;
}

void TouchPad::OnEndDrag(const tr::ui::PointerEventData& e) {
  // The time since the last move, not the length of the drag: a finger that rests before lifting
  // gets a long time and so a weak coast.
  dragTime = static_cast<float>(tr::Time::time() - lastMoveTime);
  disTimer.Clear();
  if (returnCameraTime > 0.f)
    tr::rx::Timer(returnCameraTime).Subscribe([this](std::int64_t) { GoStart(true, 0.5f); }).AddTo(disTimer);
  // The pointer's release may come before or after the end of the drag, so both 0 and 1 pointers
  // still down are accepted.
  if (pointersDown.size() <= 1 && IsPrimary(e)) {
    KillTween(inertiaTween);
    // A last move of 10 degrees released 0.1 s later gives 10 / 50 = 0.2; released one 60 fps
    // frame later it gives 1.2, which the clamp below cuts to 1 degree per step.
    const glm::vec3 flick = deltaDragV3 / (SafeDragTime() * 500.f);
    inertiaTween =
        tr::tweens::Float(
            *this, [] { return 1.f; },
            [this, flick](float v) {
              // The coast is paced in time, not in frames: one step at 60 fps.
              const float frames = 60.f * tr::Time::deltaTime();
              Orbit(std::clamp(flick.x * v, -1.f, 1.f) * frames, std::clamp(flick.y * v, -1.f, 1.f) * frames);
            },
            0.f, 1.f)
            .SetEase(tr::Ease::OutSine);
  }
  // Forgets the finger positions, so the next pinch measures from fresh ones instead of jumping by
  // the gap between two gestures.
  oldPosV2 = {};
}

void TouchPad::OnScroll(const tr::ui::PointerEventData& e) {
  if (e.scrollDelta.y != 0.f) SetZoom(GetDistance() - zoomStepButton * e.scrollDelta.y, true);
}

void TouchPad::Pinch(const tr::ui::PointerEventData& e) {
  // The id indexes the two-element arrays below, so other pointers must stop here.
  if (e.pointerId != 0 && e.pointerId != 1) return;
  const glm::vec3 p = WorldPoint(e.position) * kSensitivity;
  currentPosV2[static_cast<size_t>(e.pointerId)] = glm::vec2(p);
  const glm::vec2 zero(0.f);
  // Zero stands for a finger without an earlier sample; until both have one, positions are merely
  // recorded.
  if (oldPosV2[0] != zero && oldPosV2[1] != zero) {
    const float dc = glm::distance(currentPosV2[0], currentPosV2[1]);
    const float dold = glm::distance(oldPosV2[0], oldPosV2[1]);
    // Fingers moving apart bring the camera closer: a gap growing from 10 to 12 shortens the
    // distance by 0.2 with the default step. No animation, since the zoom follows the fingers
    // event by event.
    if (dc > dold) SetZoom(GetDistance() - zoomStepTouch * std::abs(dc - dold), false);
    if (dc < dold) SetZoom(GetDistance() + zoomStepTouch * std::abs(dc - dold), false);
  }
  oldPosV2[static_cast<size_t>(e.pointerId)] = currentPosV2[static_cast<size_t>(e.pointerId)];
}

}  // namespace tenring
