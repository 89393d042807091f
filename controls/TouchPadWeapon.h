#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "controls/TargetModes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/res/Templates.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventHandlers.h"

namespace tr::ui {
class Image;
}  // namespace tr::ui

namespace tenring {

class GameMode;

// Fire-mode aiming and the ray shot: a drag feeds the look rig, the aim point in front of the
// weapon camera sways (more while the trigger is held) and the weapon faces what it covers, the
// aim toggle glides camera and weapon into the sights, and every cartridge is cast as a ray that
// marks what it hits, sounds like that surface, pays by zone and kicks the aim.
class TouchPadWeapon : public tr::Component {
 public:
  // ---- authored ----
  tr::Ref<GameMode> gameMode;  // the scene's game mode when unset
  tr::Ref<tr::Camera> cam;     // converts pointer positions; the main camera when unset
  tr::Ref<tr::Camera> camWeapon;
  std::vector<tr::TemplateRef> decalShotTemplates;  // [0] on targets, [1] on anything else
  tr::Ref<tr::Object> laserPointTrans;              // the laser dot; its parent shows the sight mark
  float kSensitivity = 5.f;
  glm::vec3 camPositon{0.f};
  float fieldOfView = 35.f;
  glm::vec2 shakeAimV2{0.f};
  tr::Ref<tr::Object> rayCasterTrans;  // the aim point
  glm::vec2 clampRayCasterPositionVector2{1.f};
  float fieldOfViewAim = 25.f;
  std::vector<tr::Color> materialLightColor;  // [0] magazine empty, [1] otherwise
  std::vector<tr::Color> haloLightColor;
  tr::Ref<tr::ui::Image> image;  // the touch area; the image on this object when unset

  // ---- state ----
  glm::vec3 downPointV3{0.f};
  glm::vec3 dragPointV3{0.f};
  glm::vec3 pointV3{0.f};
  glm::vec3 deltaDragV3{0.f};
  tr::rx::ReactiveValue<bool> isAim{false};
  float timeerAim = 0.5f;  // left of the aim transition
  // When set, the next return from aiming puts the weapon camera back at once.
  bool triggerInstantAim = false;
  int rayShots = 0;  // shots cast so far
  // The target mode: 0 still, 1 moving, 2 one at a time at random.
  tr::rx::ReactiveValue<int> targetMode{0};
  bool isMoveTarget = false;       // targetMode > 0
  TargetModes targetModes{*this};  // what each target mode does to the active range

  // Hits on targets go to the can manager through this, when it is filled (at registration).
  static inline void (*cansCheckHit)(const tr::RaycastHit& hit) = nullptr;

  // Timings of the aim glides and the kick.
  static constexpr float AIM_TIME = 0.5f;
  static constexpr float SHOP_OFFSET = 2.5f;
  static constexpr float LIGHT_TIME = 0.2f;
  static constexpr float SWAY_PERIOD = 0.5f;

  void Fields(tr::FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

  bool IsShopOffset() const { return m_isShopOffset; }
  // Raises (true) or lowers the weapon holder by 2.5 over 0.5 s, adding to any other move.
  void SetIsShopOffset(bool value);
  void FinalizeAim();
  void SetCamPos(float timeAnima);
  static glm::vec3 SetClampPosition(const glm::vec3& pos, const glm::vec2& clampV2);

  // ---- the shot ----
  void RayShot();
  // Where the next shot starts and which way it goes; false without a weapon camera.
  bool ShotRay(glm::vec3& origin, glm::vec3& direction);
  void SpawnDecal(const tr::RaycastHit& hit, const tr::TemplateRef& decal, float scale);
  void ShotCost(const tr::RaycastHit& hit);
  // The size of a mark on a surface that is not a target, by its distance from the camera.
  static float DecalScale(float distance);
  // The sway factor of a kind: the pistol's grows with trigger travel, the long guns' jumps.
  float SwayFactor() const;

 private:
  void OnBeginDrag(const tr::ui::PointerEventData& e);
  void OnDrag(const tr::ui::PointerEventData& e);
  glm::vec3 PointerWorld(glm::vec2 screen) const;
  void DrawSway();
  void EveryFrame();
  void ApplyAim(bool aim);
  void ShowLaser(bool on);
  void ShowSightMark();
  void ShowLights(int ammo);
  void Kick(glm::vec3 unaimedStep, bool up);
  glm::vec3 AimAnchor() const;
  void MoveAimPoint(const glm::vec3& local);
  tr::Transform* Holder() const;

  // The camera's world z when aiming began: the glide and FinalizeAim back off from it once, so
  // repeating them (every frame of the glide, every weapon change) does not walk the camera back.
  float CamAimBaseZ();

  bool m_isShopOffset = false;
  bool hasCamAimBase = false;
  float camAimBaseZ = 0.f;
  glm::vec3 V3Rand{0.f};
  tr::Tween fovTween;
  tr::rx::SubscriptionBag disEnable;
  std::vector<tr::Event<const tr::ui::PointerEventData&>::ScopedConnection> dragConnections;
};

}  // namespace tenring
