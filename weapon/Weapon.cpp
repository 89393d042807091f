/*
 * Holds a weapon's authored data and the operations that other code drives on it. FindPart is the
 * shared lookup behind the laser check and the aim camera. SetHandAnimator and SetFree are
 * counterparts: one installs the controller for being held, the other reparents the weapon,
 * restores its pose and installs the controller for standing alone.
 */
#include "weapon/Weapon.h"

#include "platform/render/Camera.h"
#include "platform/res/Templates.h"
#include "platform/routine/Routine.h"

namespace tenring {

void Weapon::Fields(tr::FieldVisitor& f) {
  f("ammo", ammo);
  f("ammoPlus", ammoPlus);
  f("timeShot", timeShot);
  f("typeWeapon", typeWeapon);
  f("isHammer", isHammer);
  f("fireModeCamPositon", fireModeCamPositon);
  f("fireModeCamAimPositon", fireModeCamAimPositon);
  f("offsetAim", offsetAim);
  f("offsetCamAim", offsetCamAim);
  f("aimCanvasObj", aimCanvasObj);
  f("animator", animator);
  f("particleList", particleList);
  f("shellPath", shellPath);
  f("magazineObj", magazineObj);
  f("partsList", partsList);
  f("independentTransformRef", independentTransformRef);
  f("animCtrlOne", animCtrlOne);
  f("animCtrlHand", animCtrlHand);
  f("fieryShotEffect", fieryShotEffect);
  f("particleSmokePreset", particleSmokePreset);
}

// A linear search in which the first match wins if a group and id occur twice. The result points
// into partsList, so it must not be kept across a change to that list.
const Weapon::Parts* Weapon::FindPart(GroupPart groupPart, int id) const {
  for (const Parts& p : partsList)
    if (p.groupPart == groupPart && p.id == id) return &p;
  return nullptr;
}

std::string Weapon::AuthoringError() const {
  const std::string who = "weapon '" + object().name() + "'";
  const int first = FirstLaserId(typeWeapon);
  // Two consecutive ids are checked: if the kind's first laser id is 3, slots 3 and 4 must both
  // exist and have a beam object first in their list.
  for (int id = first; id < first + 2; ++id) {
    const Parts* slot = FindPart(GroupPart::laser, id);
    if (!slot)
      return who + " offers no laser slot " + std::to_string(id) + " (every weapon offers both of its kind)";
    if (slot->dopObjList.empty() || !slot->dopObjList.front())
      return who + ": laser slot " + std::to_string(id) + " has no beam object in dopObjList";
  }
  return {};
}

void Weapon::SetHandAnimator() {
  if (animator) animator->SetController(animCtrlHand);
}

void Weapon::SetFree(tr::Transform* parent) {
  tr::Transform& t = transform();
  if (parent && t.parent() != parent) t.SetParent(parent, false);
  if (independentTransformRef) {
    const tr::Transform& ref = independentTransformRef->transform();
    // The reference pose is local, so it is applied after the change of parent; without a
    // reference the weapon's pose is not set here.
    t.SetLocalPose(ref.localPosition(), ref.localRotation());
  }
  if (animator) animator->SetController(animCtrlOne);
}

// Null when there is no scope slot with id 1, no main object in it, or no camera found there.
tr::Transform* Weapon::GetAimCameraTransform() {
  const Parts* scope = FindPart(GroupPart::scope, 1);
  if (!scope || !scope->mainObj) return nullptr;
  auto* camera = scope->mainObj->GetComponentInChildren<tr::Camera>(true);
  return camera ? &camera->transform() : nullptr;
}

// The flash is optional, but smoke is made on each call if a preset exists. The copy shares the
// preset's parent and takes its local pose and scale, so it appears where the preset sits; it is
// activated only once placed.
void Weapon::PlayShotEffects(bool withFire) {
  if (withFire) StartRoutine(FireEffect());
  if (!particleSmokePreset) return;
  tr::Transform& preset = particleSmokePreset->transform();
  tr::Object* smoke = tr::Templates::Instantiate(*particleSmokePreset, preset.parent());
  if (!smoke) return;
  smoke->transform().SetLocalPose(preset.localPosition(), preset.localRotation());
  smoke->transform().SetLocalScale(preset.localScale());
  smoke->SetActive(true);
}

tr::Routine Weapon::FireEffect() {
  if (fieryShotEffect) fieryShotEffect->SetActive(true);
  // Two waits keep the flash on across two frame changes: lit in frame 10, it goes out in frame
  // 12. The object is tested again afterwards because it may be destroyed meanwhile.
  co_await tr::NextFrame{};
  co_await tr::NextFrame{};
  if (fieryShotEffect) fieryShotEffect->SetActive(false);
}

}  // namespace tenring
