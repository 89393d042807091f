// The weapon on the workbench: setting up the chosen weapon and fitting the stored parts and camouflage.
#include "weapon/GameMode.h"

#include <algorithm>
#include <string>

#include "controls/TouchPadWeapon.h"
#include "platform/core/Log.h"
#include "progress/GameBase.h"
#include "progress/Setting.h"
#include "weapon/HandsManager.h"

namespace tenring {

int GameMode::WeaponIndex() {
  auto gb = GameBase::Shared();
  return gb ? gb->choose : 0;
}

Weapon::Parts GameMode::GetPartWeapon(GroupPart groupPart, int id) const {
  const Weapon::Parts* p = m_currentWeapon ? m_currentWeapon->FindPart(groupPart, id) : nullptr;
  return p ? *p : Weapon::Parts{};
}

bool GameMode::IsEquipPart(GroupPart groupPart, int id) const {
  int index = -1;
  for (size_t i = 0; i < partList.size(); ++i)
    if (partList[i].groupPart == groupPart && partList[i].id == id) {
      index = static_cast<int>(i);
      break;
    }
  if (index < 0) return false;
  Setting* s = Setting::Instance();
  const int choose = WeaponIndex();
  if (!s || choose < 0 || choose >= static_cast<int>(s->ds.partEquipLis.size())) return false;
  const auto& fitted = s->ds.partEquipLis[choose].numEquipPart;
  return std::find(fitted.begin(), fitted.end(), index) != fitted.end();
}

void GameMode::EquipParts() {
  if (!m_currentWeapon) return;
  for (const Weapon::Parts& p : m_currentWeapon->partsList)
    if (p.mainObj) p.mainObj->SetActive(IsEquipPart(p.groupPart, p.id));
  CheckSilencer();
  CheckLaser();
  CheckMagazine();
  CheckScope();
}

int GameMode::EquippedOfPair(GroupPart groupPart, int firstId) const {
  return IsEquipPart(groupPart, firstId) ? 1 : IsEquipPart(groupPart, firstId + 1) ? 2 : 0;
}

void GameMode::CheckSilencer() {
  m_numEquipSilencer.ForceNotify(EquippedOfPair(GroupPart::silencer, 0));
}

void GameMode::CheckLaser() {
  const int low = m_currentWeapon ? Weapon::FirstLaserId(m_currentWeapon->typeWeapon) : 0;
  m_numEquipLaser.ForceNotify(EquippedOfPair(GroupPart::laser, low));
}

void GameMode::CheckMagazine() {
  m_isMagazine.ForceNotify(IsEquipPart(GroupPart::magazine, 0));
}

void GameMode::CheckScope() {
  const int scope = EquippedOfPair(GroupPart::scope, 0);
  for (int i = 0; i < 2; ++i)
    for (const auto& o : GetPartWeapon(GroupPart::scope, i).dopObjList)
      if (o) o->SetActive(scope == 0);
  m_numEquipScope.ForceNotify(scope);
}

void GameMode::EquipCamo() {}

void GameMode::SetStart() {
  if (m_currentWeapon) m_currentWeapon->SetFree(mainWeaponTrans ? &mainWeaponTrans->transform() : nullptr);
  const int index = WeaponIndex();
  if (index < 0 || index >= static_cast<int>(weaponList.size()) || !weaponList[index]) {
    tr::LogError("GameMode: no weapon " + std::to_string(index) + " in weaponList");
    return;
  }
  m_currentWeapon = weaponList[index];
  currentWeaponIndex = index;
  for (auto& w : weaponList)
    if (w) w->object().SetActive(w == m_currentWeapon);
  EquipParts();
  EquipCamo();
  m_isLaser.SetValue(false);
  m_isLight.SetValue(false);
  CockHammer();
  if (mainWeaponTrans) mainWeaponTrans->transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  m_editModeReloadLocalPosition = m_currentWeapon->transform().localPosition();
  HandsManager* hands = HandsManager::Instance();
  if (isEditMode.Value()) {
    if (hands) hands->Hide();
  } else {
    if (touchPadWeapon) {
      const bool aim = touchPadWeapon->isAim.Value();
      touchPadWeapon->isAim.ForceNotify(aim);
      if (aim) touchPadWeapon->FinalizeAim();
    }
    if (hands) hands->ShowAndObtain(*m_currentWeapon, index == 3 ? index : 0);
  }
  m_ammo.ForceNotify(CurrentWeaponAmmo());
}

}  // namespace tenring
