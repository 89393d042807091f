/*
 * Turns pointer drags, aim toggles and shots into movement of the weapon, its camera and the aim
 * point. Inputs flip isAim; ApplyAim answers a frame later by starting tweens and the timeerAim
 * countdown, and EveryFrame eases weapon and camera towards the sights until the countdown ends
 * and FinalizeAim sets the exact pose. Outside that transition EveryFrame casts a ray through the
 * swaying aim point and turns the weapon to what it hits. RayShot fires along the same line, or
 * along the sights when aiming, then leaves a mark, pays coins and kicks. Subscriptions gathered
 * in disEnable end with the component.
 */
#include "controls/TouchPadWeapon.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "controls/ControlsNames.h"
#include "controls/LookScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/rx/FrameSources.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "progress/Setting.h"
#include "progress/VButton.h"
#include "quests/QuestManager.h"
#include "range/ImpactSoundBody.h"
#include "weapon/GameMode.h"
#include "weapon/LightsMeshOperator.h"
#include "weapon/Weapon.h"

namespace tenring {
namespace {

constexpr float REFERENCE_FPS = 60.f;  // per-frame steps are tuned at this rate
constexpr float DECAL_OFFSET = 0.2f;
constexpr float DECAL_FAR = 150.f;  // squared distance at which a mark reaches its largest size

// A rotation whose forward axis is forward, with a usable up even for a vertical forward.
glm::quat LookRotation(const glm::vec3& forward) {
  // forward must not be zero, as it cannot be normalised; EveryFrame tests the length before
  // calling. Near the vertical the usual up axis would be parallel to forward, hence the second
  // one.
  const glm::vec3 f = glm::normalize(forward);
  const glm::vec3 up = std::abs(f.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(f, up);
}

// Null for an index outside the list, so a scope or weapon without an entry is skipped by the
// caller. The pointer holds as long as the list is not changed.
template <class T>
const T* At(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)]
                                                             : nullptr;
}

}  // namespace

void TouchPadWeapon::Fields(tr::FieldVisitor& f) {
  f("gameMode", gameMode);
  f("cam", cam);
  f("camWeapon", camWeapon);
  f("decalShotTemplates", decalShotTemplates);
  f("laserPointTrans", laserPointTrans);
  f("kSensitivity", kSensitivity);
  f("camPositon", camPositon);
  f("fieldOfView", fieldOfView);
  f("shakeAimV2", shakeAimV2);
  f("rayCasterTrans", rayCasterTrans);
  f("clampRayCasterPositionVector2", clampRayCasterPositionVector2);
  f("fieldOfViewAim", fieldOfViewAim);
  f("materialLightColor", materialLightColor);
  f("haloLightColor", haloLightColor);
  f("image", image);
  f("timeerAim", timeerAim);
}

glm::vec3 TouchPadWeapon::SetClampPosition(const glm::vec3& pos, const glm::vec2& clampV2) {
  // With limits (2, 1), the position (3, -4, 5) becomes (2, -1, 0): z is dropped, not clamped.
  return {std::clamp(pos.x, -clampV2.x, clampV2.x), std::clamp(pos.y, -clampV2.y, clampV2.y), 0.f};
}

float TouchPadWeapon::DecalScale(float distance) {
  // The mark grows with the square of the distance: at 5 units 25 / 150 gives a scale of about
  // 0.42, and from about 12.2 units on it stays at 2.
  const float t = std::clamp(distance * distance / DECAL_FAR, 0.f, 1.f);
  return 0.1f + (2.f - 0.1f) * t;
}

tr::Transform* TouchPadWeapon::Holder() const {
  return gameMode && gameMode->mainWeaponTrans ? &gameMode->mainWeaponTrans->transform() : nullptr;
}

void TouchPadWeapon::MoveAimPoint(const glm::vec3& local) {
  if (rayCasterTrans)
    rayCasterTrans->transform().SetLocalPosition(SetClampPosition(local, clampRayCasterPositionVector2));
}

// ---------------------------------------------------------------- enabling

void TouchPadWeapon::OnEnable() {
  if (!cam) {
    if (tr::Camera* main = tr::Camera::main()) cam = main->SelfAs<tr::Camera>();
  }
  if (!image) {
    if (auto* own = object().GetComponent<tr::ui::Image>()) image = own->SelfAs<tr::ui::Image>();
  }
  if (!gameMode) {
    if (GameMode* game = GameMode::Instance()) gameMode = game->SelfAs<GameMode>();
  }
  // In edit mode nothing is subscribed. OnDisable still runs later and finds its bag and lists
  // empty.
  if (!gameMode || gameMode->isEditMode.Value()) return;
  targetMode.SetValue(0);
  if (image) {
    auto& events = tr::ui::EventTrigger::Of(image->object());
    dragConnections.emplace_back(
        events.onBeginDrag.Connect([this](const tr::ui::PointerEventData& e) { OnBeginDrag(e); }));
    dragConnections.emplace_back(
        events.onDrag.Connect([this](const tr::ui::PointerEventData& e) { OnDrag(e); }));
  }
  // Draws a sway step at once and then a new one every period; EveryFrame applies the latest one
  // in between, so the aim point drifts evenly instead of trembling.
  tr::rx::Timer(0.0, SWAY_PERIOD).Subscribe([this] { DrawSway(); }).AddTo(disEnable);
  tr::rx::EveryUpdate().Subscribe([this] { EveryFrame(); }).AddTo(disEnable);
  gameMode->ammo().Subscribe([this](int ammo) { ShowLights(ammo); }).AddTo(disEnable);
  gameMode->isLaser().Subscribe([this](bool on) { ShowLaser(on); }).AddTo(disEnable);
  VButton::onClick()
      .Where([](VButton* b) { return b->nameObject == ControlsNames::BUTTON_AIM; })
      .Subscribe([this] { isAim.SetValue(!isAim.Value()); })
      .AddTo(disEnable);
  // Runs a frame after the flip and not inside SetValue, so EveryFrame can already read the new
  // isAim before the tweens and the countdown of the change are started.
  isAim.DelayFrame(1).Subscribe([this](bool aim) { ApplyAim(aim); }).AddTo(disEnable);
  targetModes.OnEnable();
}

void TouchPadWeapon::OnDisable() {
  // The sight canvas is switched by ApplyAim, which stops listening below, so it is hidden here.
  if (gameMode) {
    if (Weapon* w = gameMode->currentWeapon(); w && w->aimCanvasObj) w->aimCanvasObj->SetActive(false);
  }
  disEnable.Clear();
  dragConnections.clear();
  targetModes.OnDisable();
}

// ---------------------------------------------------------------- drag into look input

glm::vec3 TouchPadWeapon::PointerWorld(glm::vec2 screen) const {
  // One unit in front of the converting camera: drag distances in world units at that depth.
  if (!cam) return glm::vec3(screen, 0.f);
  return cam->ScreenToWorldPoint(glm::vec3(screen, 1.f));
}

void TouchPadWeapon::OnBeginDrag(const tr::ui::PointerEventData& e) {
  downPointV3 = PointerWorld(e.position);
  dragPointV3 = downPointV3;
}

void TouchPadWeapon::OnDrag(const tr::ui::PointerEventData& e) {
  pointV3 = PointerWorld(e.position);
  // Measured in the converting camera's own axes, so right and up stay right and up however the
  // camera faces.
  glm::vec3 delta = pointV3 - dragPointV3;
  if (cam) delta = cam->transform().InverseTransformDirection(delta);
  deltaDragV3 = glm::vec3(delta.x, delta.y, 0.f) * kSensitivity;
  LookScript* look = LookScript::Instance();
  if (look) {
    // Look input is held back during the change between the two views: while aiming until the
    // countdown has ended, otherwise until the field of view tween has stopped. Aimed drags count
    // less (0.15 against 0.2) for finer control.
    if (isAim.Value()) {
      if (timeerAim <= 0.f) look->AddFakeInput(0.15f * glm::vec2(deltaDragV3));
    } else if (!fovTween.IsPlaying()) {
      look->AddFakeInput(0.2f * glm::vec2(deltaDragV3));
    }
  }
  // Moved on even when the input was held back, so that movement made during the transition does
  // not arrive as one jump afterwards.
  dragPointV3 = pointV3;
}

// ---------------------------------------------------------------- sway and the frame

void TouchPadWeapon::DrawSway() {
  const float x = tr::Random::Range(-shakeAimV2.x, shakeAimV2.x);
  const float y = tr::Random::Range(-shakeAimV2.y, shakeAimV2.y);
  V3Rand = glm::vec3(x, y, 0.f);
}

// A pistol's sway follows how far the trigger is pushed, from 0.5 to 1; other weapons sway five
// times as much while the trigger is held (2.5 against 0.5). Without a weapon the lower value
// applies.
float TouchPadWeapon::SwayFactor() const {
  if (!gameMode || !gameMode->currentWeapon()) return 0.5f;
  if (gameMode->currentWeapon()->typeWeapon == Weapon::TypeWeapon::pistol)
    return std::clamp(gameMode->triggerPush().Value(), 0.5f, 1.f);
  return gameMode->isTrigger.Value() ? 2.5f : 0.5f;
}

// The origin of the aim point's parent, that is, the place of the aim point without sway or kick.
// Lining the sights up with this keeps the wobble out of the aimed pose.
glm::vec3 TouchPadWeapon::AimAnchor() const {
  if (!rayCasterTrans) return glm::vec3(0.f);
  const tr::Transform* parent = rayCasterTrans->transform().parent();
  return parent ? parent->TransformPoint(glm::vec3(0.f)) : glm::vec3(0.f);
}

void TouchPadWeapon::EveryFrame() {
  // At 30 fps dt is 1/30, so the factor REFERENCE_FPS * dt is 2 and one frame moves the aim point
  // by two sway steps.
  const float dt = tr::Time::deltaTime();
  // The sway step is per 1/60 s, so the aim point wanders as fast at every frame rate.
  if (rayCasterTrans)
    MoveAimPoint(rayCasterTrans->transform().localPosition() + V3Rand * SwayFactor() * REFERENCE_FPS * dt);
  // The right mouse button and a controller's left trigger toggle aiming, as the aim button does.
  int toggles = tr::Input::GetKeyDown(tr::Key::TriggerLeft) ? 1 : 0;
  for (const tr::PointerEvent& e : tr::Input::PointerEvents())
    if (e.type == tr::PointerEvent::Type::Down && e.pointerId == tr::Input::MOUSE_RIGHT) ++toggles;
  // Presses within one frame are counted together: two cancel out, and an odd number flips the
  // state once.
  if (toggles % 2 == 1) isAim.SetValue(!isAim.Value());

  Weapon* weapon = gameMode ? gameMode->currentWeapon() : nullptr;
  tr::Transform* holder = Holder();
  const bool aim = isAim.Value();
  // The change into aiming. It returns before the ray cast below, which would otherwise turn the
  // holder away from the sights.
  if (aim && timeerAim > 0.f) {
    timeerAim -= dt;
    // The frame that uses up the time sets the final pose instead of easing once more. The
    // countdown also runs without a weapon, so it cannot get stuck.
    if (timeerAim <= 0.f) {
      FinalizeAim();
      return;
    }
    if (!weapon || !camWeapon || !holder) return;
    // The share of the remaining way covered in this frame, about 1/6 at 60 fps. The cap of 1
    // prevents overshooting in frames longer than 0.1 s and keeps the factor in the range
    // glm::lerp accepts.
    const float t = std::min(10.f * dt, 1.f);
    const int scope = gameMode->numEquipScope().Value();
    const glm::vec3 anchor = AimAnchor();
    tr::Transform& camT = camWeapon->transform();
    if (const glm::vec3* offset = At(weapon->offsetCamAim, scope)) {
      const glm::vec3 target = glm::vec3(anchor.x, anchor.y, CamAimBaseZ()) + *offset;
      camT.SetPosition(glm::mix(camT.position(), target, t));
    }
    if (const glm::vec3* offset = At(weapon->offsetAim, scope)) {
      const glm::vec3 target = glm::vec3(anchor.x, anchor.y, holder->position().z) + *offset;
      holder->SetPosition(glm::mix(holder->position(), target, t));
    }
    // Blending quaternions linearly shortens them, so the result is normalised before it is used
    // as a rotation.
    holder->SetLocalRotation(glm::normalize(glm::lerp(holder->localRotation(), glm::quat(1, 0, 0, 0), t)));
    return;
  }
  targetModes.OnUpdate(dt);
  if (!camWeapon || !rayCasterTrans) return;
  // From the weapon camera through the aim point, the line ShotRay also uses when not aiming, so
  // the holder points at what a shot would hit.
  const glm::vec3 from = camWeapon->transform().position();
  tr::RaycastHit hit;
  // Without a collider behind the aim point the dot and the holder keep their last pose.
  if (!tr::Physics::Raycast(from, rayCasterTrans->transform().position() - from, hit)) return;
  if (laserPointTrans && hit.distance > 0.f) {
    // Scales the dot against the distance: 2 up to 150 units, 1 at 300, 0.5 at 600.
    const float s = std::clamp(300.f / hit.distance, 0.f, 2.f);
    laserPointTrans->transform().SetLocalScale(glm::vec3(s));
  }
  if (!holder) return;
  if (!aim) {
    const glm::vec3 toward = hit.point - holder->position();
    // With the hit point practically on the holder there is no direction to turn to, and
    // LookRotation could not normalise it.
    if (glm::dot(toward, toward) > 1e-8f) holder->SetRotation(LookRotation(toward));
  } else {
    holder->SetLocalRotation(glm::quat(1, 0, 0, 0));
  }
}

// ---------------------------------------------------------------- aiming

float TouchPadWeapon::CamAimBaseZ() {
  // Keeps the camera's z from before the aim. The offsets are added to this fixed value; reading
  // the moving camera instead would add them again each time: from -5 with an offset of 1 the
  // target would go to -4, then towards -3. ApplyAim drops the value on leaving the aim.
  if (!hasCamAimBase && camWeapon) {
    camAimBaseZ = camWeapon->transform().position().z;
    hasCamAimBase = true;
  }
  return camAimBaseZ;
}

// Sets what the easing in EveryFrame only approaches, since that covers a fraction of the
// remaining way per frame and would stop a little short. A scope without an entry in the offset
// lists leaves the position as it is, but the rotation is still straightened.
void TouchPadWeapon::FinalizeAim() {
  Weapon* weapon = gameMode ? gameMode->currentWeapon() : nullptr;
  tr::Transform* holder = Holder();
  if (!weapon) return;
  const int scope = gameMode->numEquipScope().Value();
  const glm::vec3 anchor = AimAnchor();
  if (camWeapon) {
    tr::Transform& camT = camWeapon->transform();
    if (const glm::vec3* offset = At(weapon->offsetCamAim, scope))
      camT.SetPosition(glm::vec3(anchor.x, anchor.y, CamAimBaseZ()) + *offset);
  }
  if (holder) {
    if (const glm::vec3* offset = At(weapon->offsetAim, scope))
      holder->SetPosition(glm::vec3(anchor.x, anchor.y, holder->position().z) + *offset);
    holder->SetLocalRotation(glm::quat(1, 0, 0, 0));
  }
}

// The mark is the renderer on the parent of the laser point. It shows when neither the sights nor
// the laser do its job, so both ApplyAim and ShowLaser call this after a change.
void TouchPadWeapon::ShowSightMark() {
  if (!laserPointTrans) return;
  tr::Transform* parent = laserPointTrans->transform().parent();
  if (!parent) return;
  const bool laser = gameMode && gameMode->isLaser().Value();
  if (auto* mark = parent->object().GetComponent<tr::MeshRenderer>())
    mark->SetEnabled(!isAim.Value() && !laser);
}

void TouchPadWeapon::ShowLaser(bool on) {
  if (laserPointTrans) laserPointTrans->SetActive(on);
  ShowSightMark();
}

void TouchPadWeapon::ApplyAim(bool aim) {
  Weapon* weapon = gameMode ? gameMode->currentWeapon() : nullptr;
  if (VButton* button = VButton::GetButton(ControlsNames::BUTTON_AIM, 0)) button->state.SetValue(aim ? 1 : 0);
  if (weapon && weapon->aimCanvasObj) weapon->aimCanvasObj->SetActive(aim);
  ShowSightMark();
  if (rayCasterTrans) rayCasterTrans->SetActive(!aim && !m_isShopOffset);
  // Set in both directions, but EveryFrame counts it down only while aiming, so after leaving the
  // aim it stands ready for the next one.
  timeerAim = AIM_TIME;
  tr::Camera* camera = camWeapon.Get();
  auto fovTo = [&](float end, float time) {
    if (!camera) return;
    // One tween at a time may drive the field of view; an older one would keep writing its own
    // values.
    fovTween.Kill();
    fovTween = tr::tweens::Float(
        *camera, [camera] { return camera->fieldOfView; }, [camera](float v) { camera->fieldOfView = v; },
        end, time);
  };
  tr::Transform* holder = Holder();
  if (aim) {
    // Called for its effect: it fixes the camera's z now, unless EveryFrame has already done so in
    // the frame before.
    CamAimBaseZ();
    fovTo(fieldOfViewAim, AIM_TIME);
    if (LookScript* look = LookScript::Instance()) look->ResetTargetLook();
    if (!weapon) return;
    tr::Log::Write(tr::LogLevel::Info, "isAim TRUE offset for weapon: " + weapon->object().name());
    if (holder) {
      const float z = gameMode->numEquipScope().Value() == 2 ? weapon->fireModeCamAimPositon.z
                                                             : weapon->fireModeCamPositon.z;
      // Only z is tweened here. The setter reads the position again at each step and replaces z
      // alone, so the x and y that EveryFrame eases at the same time are kept.
      tr::Transform* h = holder;
      tr::To<float>([h] { return h->position().z; },
                    [h](float v) {
                      glm::vec3 p = h->position();
                      p.z = v;
                      h->SetPosition(p);
                    },
                    z, AIM_TIME, h->object().LifeTokenOf());
    }
    return;
  }
  // Makes the next aim take the camera's z afresh.
  hasCamAimBase = false;
  fovTo(fieldOfView, AIM_TIME);
  if (weapon && holder) {
    glm::vec3 target = weapon->fireModeCamPositon;
    // The move goes to an absolute position and would wipe out the relative lift from
    // SetIsShopOffset, so an open shop's offset is added to the target.
    if (m_isShopOffset) {
      tr::Log::Write(tr::LogLevel::Info, "SHOP OFFSET EFFECT");
      target.y += SHOP_OFFSET;
    }
    tr::tweens::Move(*holder, target, AIM_TIME);
  }
  // A request for one return without animation: used up here, so that later ones take AIM_TIME
  // again.
  if (triggerInstantAim) {
    SetCamPos(0.f);
    triggerInstantAim = false;
  } else {
    SetCamPos(AIM_TIME);
  }
  if (rayCasterTrans) {
    tr::Transform& t = rayCasterTrans->transform();
    t.SetLocalPosition(glm::vec3(0.f, 0.f, t.localPosition().z));
  }
}

void TouchPadWeapon::SetCamPos(float timeAnima) {
  if (LookScript* look = LookScript::Instance()) {
    look->ResetTargetLook();
    look->UpdateTransform(true);
  }
  if (!camWeapon) return;
  tr::Camera* camera = camWeapon.Get();
  tr::Transform& t = camera->transform();
  tr::tweens::LocalMove(t, camPositon, timeAnima);
  tr::tweens::Rotate(t, glm::quat(1, 0, 0, 0), timeAnima);
  // Replaces the tween ApplyAim has just started towards the same angle. With a time of 0 this is
  // what makes the field of view change at once as well.
  fovTween.Kill();
  fovTween = tr::tweens::Float(
      *camera, [camera] { return camera->fieldOfView; }, [camera](float v) { camera->fieldOfView = v; },
      fieldOfView, timeAnima);
}

void TouchPadWeapon::SetIsShopOffset(bool value) {
  // The move is relative, so calls must alternate between true and false: two with true would lift
  // the holder by twice SHOP_OFFSET.
  if (tr::Transform* holder = Holder())
    tr::tweens::LocalMoveBy(*holder, glm::vec3(0.f, value ? SHOP_OFFSET : -SHOP_OFFSET, 0.f), AIM_TIME);
  if (rayCasterTrans) rayCasterTrans->SetActive(!isAim.Value() && !value);
  m_isShopOffset = value;
}

void TouchPadWeapon::ShowLights(int ammo) {
  // Entry 0 holds the colours for an empty weapon, entry 1 those for any other count. A list too
  // short for the entry leaves its lights unchanged.
  const std::size_t c = ammo != 0 ? 1 : 0;
  for (const LightsMeshOperator::Indicator& entry : LightsMeshOperator::Meshes()) {
    if (tr::MeshRenderer* mesh = entry.mesh.Get(); mesh && c < materialLightColor.size()) {
      tr::To<glm::vec4>([mesh] { return mesh->material.color; },
                        [mesh](glm::vec4 v) { mesh->material.color = v; }, materialLightColor[c], LIGHT_TIME,
                        mesh->LifeTokenOf());
    }
    if (tr::Light* light = entry.light.Get(); light && c < haloLightColor.size()) {
      tr::To<glm::vec4>([light] { return light->color; }, [light](glm::vec4 v) { light->color = v; },
                        haloLightColor[c], LIGHT_TIME, light->LifeTokenOf());
    }
  }
}

// ---------------------------------------------------------------- the shot

bool TouchPadWeapon::ShotRay(glm::vec3& origin, glm::vec3& direction) {
  // Fills origin and direction and returns true, or returns false when there is no camera, or no
  // aim point outside aiming. The direction towards the aim point is not normalised.
  if (!camWeapon) return false;
  const tr::Transform& camT = camWeapon->transform();
  origin = camT.position();
  if (isAim.Value()) {
    Weapon* weapon = gameMode ? gameMode->currentWeapon() : nullptr;
    tr::Transform* scope = nullptr;
    // With scope index 2 the shot follows the weapon's own aim camera, if it has one; otherwise
    // the weapon camera's forward axis.
    if (weapon && gameMode->numEquipScope().Value() == 2) scope = weapon->GetAimCameraTransform();
    direction = scope ? scope->forward() : camT.forward();
  } else {
    if (!rayCasterTrans) return false;
    direction = rayCasterTrans->transform().position() - origin;
  }
  return true;
}

void TouchPadWeapon::RayShot() {
  // Counts shots fired, including those that hit nothing.
  ++rayShots;
  glm::vec3 origin, direction;
  tr::RaycastHit hit;
  if (ShotRay(origin, direction) && tr::Physics::Raycast(origin, direction, hit)) {
    tr::Object* hitObject = hit.object();
    if (hitObject && hitObject->CompareTag(ControlsNames::TAG_TARGET)) {
      // Target marks keep scale 1 at every distance, while marks on other surfaces grow with it
      // through DecalScale.
      if (!decalShotTemplates.empty()) SpawnDecal(hit, decalShotTemplates[0], 1.f);
      // Paid before the can breaks: its pieces are renamed when it does.
      ShotCost(hit);
      if (cansCheckHit) cansCheckHit(hit);
    } else if (decalShotTemplates.size() > 1) {
      SpawnDecal(hit, decalShotTemplates[1], DecalScale(glm::length(hit.point - origin)));
    }
    // The hit object may be gone by now (a can's piece).
    if (tr::Object* o = hit.object())
      if (auto* sound = o->GetComponent<ImpactSoundBody>()) sound->PlayImpactSound();
  }
  // The kick, hit or not: up over two frames, back down over four.
  tr::rx::EveryUpdate().Take(2).Subscribe([this] { Kick({0.f, 0.2f, 0.f}, true); }).AddTo(disEnable);
  // Both series start together, so an unaimed shot moves the aim point by +0.1 in the first two
  // frames and -0.1 in the next two. It ends where it began unless the clamp in MoveAimPoint cut
  // the rise short.
  tr::rx::EveryUpdate().Take(4).Subscribe([this] { Kick({0.f, -0.1f, 0.f}, false); }).AddTo(disEnable);
}

void TouchPadWeapon::Kick(glm::vec3 unaimedStep, bool up) {
  if (isAim.Value()) {
    if (LookScript* look = LookScript::Instance()) {
      if (up) {
        const float x = tr::Random::Range(-0.05f, 0.05f);
        const float y = tr::Random::Range(0.05f, 0.15f);
        look->AddFakeInput({x, y});
      } else {
        look->AddFakeInput({0.f, -tr::Random::Range(0.01f, 0.05f)});
      }
    }
    // Adds no step, but still puts the aim point within its limits.
    if (rayCasterTrans) MoveAimPoint(rayCasterTrans->transform().localPosition());
    return;
  }
  if (rayCasterTrans) MoveAimPoint(rayCasterTrans->transform().localPosition() + unaimedStep);
}

void TouchPadWeapon::ShotCost(const tr::RaycastHit& hit) {
  const tr::Object* o = hit.object();
  if (!o || !gameMode) return;
  const std::string& name = o->name();
  int zone = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), zone);
  // The whole name must be a number: "10" is zone 10, while "10a" or an empty name pays nothing.
  if (error != std::errc() || end != name.data() + name.size()) return;
  // isMoveTarget is set by TargetModes for the moving and random modes, which have a price table
  // of their own.
  const auto& table = isMoveTarget ? gameMode->bulletCost2List : gameMode->bulletCostList;
  const GameMode::BulletCost* cost = At(table, GameMode::WeaponIndex());
  Setting* setting = Setting::Instance();
  if (!cost || !setting) return;
  int pay = 0;
  switch (zone) {
    case 10:
      pay = cost->m10;
      break;
    case 9:
      pay = cost->m9;
      break;
    case 8:
      pay = cost->m8;
      break;
    case 7:
      pay = cost->m7;
      break;
    // Zones other than 7 to 10 leave before the payment and the quest count.
    default:
      return;
  }
  setting->COIN.SetValue(setting->COIN.Value() + pay);
  if (zone == 10) QuestManager::RegisterProgress(QuestManager::QuestType::Bullseye, 1);
}

void TouchPadWeapon::SpawnDecal(const tr::RaycastHit& hit, const tr::TemplateRef& decal, float scale) {
  tr::Transform* surface = hit.transform();
  if (!surface || !decal.IsSet()) return;
  tr::Object* mark = tr::Templates::Instantiate(decal);
  if (!mark) return;
  tr::Transform& t = mark->transform();
  // The mark's forward axis points into the surface, against the normal; the steps below rely on
  // this.
  t.SetPositionAndRotation(hit.point, LookRotation(-hit.normal));
  t.SetLocalScale(glm::vec3(scale));
  // Attached once position, rotation and scale are set, so the mark then travels with a moving
  // target.
  t.SetParent(surface, true);
  // Backwards along forward is out of the surface: the mark is lifted by DECAL_OFFSET so that it
  // does not sink into it.
  t.SetPosition(t.position() - t.forward() * DECAL_OFFSET);
  // Multiplied from the right, the turn is about the mark's own forward axis: it spins flat on the
  // surface, so repeated hits look different.
  t.SetRotation(t.rotation() *
                glm::angleAxis(glm::radians(tr::Random::Range(-180.f, 180.f)), glm::vec3(0, 0, 1)));
  // A bright scuff on metal, a dark hole on everything else.
  const auto* body = surface->object().GetComponent<ImpactSoundBody>();
  const bool metal = body && body->bodyType == ImpactSoundBody::BodyType::Metal;
  if (tr::Transform* hole = t.Find(ControlsNames::DECAL_HOLE)) hole->object().SetActive(!metal);
  if (tr::Transform* scuff = t.Find(ControlsNames::DECAL_SCUFF)) scuff->object().SetActive(metal);
  // Marks go after 10 to 30 s, drawn for each one, which limits how many pile up and keeps a burst
  // from vanishing all at once.
  tr::Destroy(mark, tr::Random::Range(10.f, 30.f));
}

}  // namespace tenring
