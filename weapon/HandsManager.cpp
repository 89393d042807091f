/*
 * Puts a weapon into the hands in two stages. ShowAndObtain activates the hands, sets the pose
 * trigger and switches the weapon's controller at once; ObtainWeapon aligns and parents the weapon
 * a frame later, using the index GameMode reports then. Hide detaches nothing, so a weapon still
 * under its grip point disappears with the hands.
 */
#include "weapon/HandsManager.h"

#include "platform/core/Object.h"
#include "platform/core/SingletonLookup.h"
#include "progress/Setting.h"
#include "weapon/GameMode.h"
#include "weapon/Weapon.h"

namespace tenring {

HandsManager* HandsManager::Instance() {
  static tr::Ref<HandsManager> cache;
  return tr::FindInstance(cache);
}

std::string HandsManager::AuthoringError() const {
  if (!hands) return {};  // no hands in this scene: nothing to hold a weapon with
  for (int i = 0; i < Setting::WEAPON_COUNT; ++i) {
    const auto index = static_cast<std::size_t>(i);
    if (index >= weaponPositions.size() || !weaponPositions[index])
      return "hands '" + hands->name() + "' have no grip point for weapon wp_0" + std::to_string(i + 1) +
             " (weaponPositions[" + std::to_string(i) + "])";
  }
  return {};
}

tr::Animator* HandsManager::anim() {
  if (!m_anim && hands)
    if (auto* a = hands->GetComponentInChildren<tr::Animator>(true)) m_anim = a->SelfAs<tr::Animator>();
  return m_anim.Get();
}

std::string HandsManager::PoseTrigger(const Weapon& weapon, int animationHardCase) {
  // A hard case of 3 gives "type_3" whatever the weapon's kind; only 0 falls through to the kind's
  // name.
  if (animationHardCase != 0) return "type_" + std::to_string(animationHardCase);
  return std::string("type_") +
         tr::EnumNames<Weapon::TypeWeapon>::names[static_cast<std::size_t>(weapon.typeWeapon)];
}

void HandsManager::SetTrigger(std::string_view trigger) {
  if (!hands || !hands->activeSelf()) return;
  if (auto* a = anim()) a->SetTrigger(trigger);
}

void HandsManager::ShowAndObtain(Weapon& weapon, int animationHardCase) {
  if (!hands) return;
  // Must come before the trigger, because SetTrigger does nothing while the hands are inactive.
  hands->SetActive(true);
  SetTrigger(PoseTrigger(weapon, animationHardCase));
  weapon.SetHandAnimator();
  StartRoutine(ObtainWeapon(weapon.SelfAs<Weapon>()));
}

tr::Routine HandsManager::ObtainWeapon(tr::Ref<Weapon> weapon) {
  co_await tr::NextFrame{};
  const int index = GameMode::WeaponIndex();
  // Checked after the wait, since the weapon or the hands may have gone during that frame.
  if (!weapon || !hands || index < 0 || index >= static_cast<int>(weaponPositions.size())) co_return;
  tr::Object* grip = weaponPositions[static_cast<std::size_t>(index)].Get();
  if (!grip) co_return;
  tr::Transform& h = hands->transform();
  tr::Transform& g = grip->transform();
  tr::Transform& w = weapon->transform();
  // Turning the hands swings the grip point below them, so the offset is measured only after this.
  // With the grip then at (1, 0, 0) and the weapon at (3, 0, 2), the hands move by (2, 0, 2).
  h.SetRotation(w.rotation());
  // The offset from the grip point to the weapon, as a world vector of the grip's axes and scale.
  const glm::vec3 offset = g.TransformVector(g.InverseTransformPoint(w.position()));
  h.SetPosition(h.position() + offset);
  grip->SetActive(true);
  w.SetParent(&g, true);
  w.SetLocalPosition(glm::vec3(0.f));
  // Read after parenting, so the angles are relative to the grip point; the x angle is then
  // dropped while y and z are kept.
  const glm::vec3 euler = w.localEulerAngles();
  w.SetLocalEulerAngles({0.f, euler.y, euler.z});
}

void HandsManager::Hide() {
  if (hands) hands->SetActive(false);
}

}  // namespace tenring
