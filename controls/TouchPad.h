#pragma once
#include <array>
#include <set>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/rx/Subject.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventHandlers.h"

namespace tr {
class Camera;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace tr

namespace tenring {

// The workbench's orbit camera and its touch area. One finger (or the left mouse button) drags
// the camera around the pivot, with a little inertia after the release; a pinch, the zoom
// buttons, the mouse wheel or a gamepad's shoulder buttons change the distance; a gamepad's
// right stick orbits. Some seconds after the last drag the camera glides back to its start pose,
// and it stands aside while a shop panel is open. Presses and releases on the area are published
// for the trigger.
class TouchPad : public tr::Component {
 public:
  // Virtual axes a gamepad feeds (tr::Input::GetAxis): the right stick, and the shoulder
  // buttons as -1 (zoom out) or 1 (zoom in).
  static constexpr std::string_view ORBIT_AXIS_X = "RightHorizontal";
  static constexpr std::string_view ORBIT_AXIS_Y = "RightVertical";
  static constexpr std::string_view ZOOM_AXIS = "Zoom";
  static constexpr float STICK_DEGREES_PER_SECOND = 120.f;
  // Pointer positions become world units as if seen by an orthographic camera ten units high.
  static constexpr float POINTER_UNITS_PER_SCREEN_HEIGHT = 10.f;

  // ---- authored ----
  tr::Ref<tr::Camera> cam;
  tr::Ref<tr::Object> trans;  // the orbit camera; the object of cam when unset
  tr::Ref<tr::Object> pointViewTrans;
  float kSensitivity = 5.f;
  float returnCameraTime = 10.f;
  glm::vec2 constraints{0.f, 80.f};  // y: the pitch limit in degrees
  glm::vec3 startPos{0.f};
  glm::vec3 startRot{0.f};
  glm::vec3 offset{0.f};
  tr::Ref<tr::ui::Button> zoomUpBtn;
  tr::Ref<tr::ui::Button> zoomDownBtn;
  float zoomStepButton = 1.f;
  float zoomStepTouch = 0.1f;
  float minZoom = 7.f;
  float defaultZoom = 18.f;
  float maxZoom = 30.f;
  tr::Ref<tr::ui::Image> image;  // the touch area; the image on this object when unset

  // ---- state ----
  bool isOffset = false;
  glm::vec3 downPointV3{0.f}, dragPointV3{0.f}, pointV3{0.f}, deltaDragV3{0.f};
  std::array<glm::vec2, 2> currentPosV2{};
  std::array<glm::vec2, 2> oldPosV2{};
  float distance = 18.f;
  float rotYAxis = 0.f;
  float rotXAxis = 0.f;
  float dragTime = 0.f;
  tr::Tween inertiaTween, offsetMoveTween, offsetRotTween, camFieldTween;

  // Presses and releases on the touch area: what pulls and lets go of the trigger.
  static tr::rx::Observable<tr::ui::PointerEventData> onDownPointer() { return downs.AsObservable(); }
  static tr::rx::Observable<tr::ui::PointerEventData> onUpPointer() { return ups.AsObservable(); }

  void Fields(tr::FieldVisitor& f) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  void Orbit(float xRot, float yRot);
  static float ClampAngle(float angle, float min, float max);
  void SetZoom(float value, bool isAnim);
  // The distance from the pivot to the camera, without the sideways shift of an open panel.
  float GetDistance() const;
  // The field of view for the chosen weapon: 30, 35 or 40 degrees by its size.
  void AlignWeaponFov();
  void GoStart(bool isStart, float time);

  // ---- the touch area's events (public for the tests' scripted pointers) ----
  void OnPointerDown(const tr::ui::PointerEventData& e);
  void OnPointerUp(const tr::ui::PointerEventData& e);
  void OnBeginDrag(const tr::ui::PointerEventData& e);
  void OnDrag(const tr::ui::PointerEventData& e);
  void OnEndDrag(const tr::ui::PointerEventData& e);
  void OnScroll(const tr::ui::PointerEventData& e);

 private:
  tr::Object* Trans() const;
  tr::Camera* OrbitCamera() const;
  glm::vec3 PivotPosition() const;
  glm::vec3 Shift() const { return isOffset ? offset : glm::vec3(0.f); }
  // A pointer position in world units.
  static glm::vec3 WorldPoint(const glm::vec2& pixels);
  static bool IsPrimary(const tr::ui::PointerEventData& e);
  void Pinch(const tr::ui::PointerEventData& e);
  // At least one frame: a release in the frame of the last move would divide by zero.
  float SafeDragTime() const;

  static inline tr::rx::Subject<tr::ui::PointerEventData> downs;  // published by OnPointerDown only
  static inline tr::rx::Subject<tr::ui::PointerEventData> ups;    // published by the release handlers only

  tr::rx::SubscriptionBag disTimer;  // the pending return to the start pose
  tr::rx::SubscriptionBag dis;       // the zoom buttons
  std::vector<tr::Event<const tr::ui::PointerEventData&>::ScopedConnection> areaConnections;
  std::vector<tr::Event<>::ScopedConnection> buttonConnections;
  std::set<int> pointersDown;  // on the touch area
  double lastMoveTime = 0.0;
  float lastZoomAxis = 0.f;
};

}  // namespace tenring
