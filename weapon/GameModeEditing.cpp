// The weapon on the workbench: setting up the chosen weapon and fitting the stored parts and camouflage.
#include "weapon/GameMode.h"

#include <algorithm>
#include <string>

#include "controls/TouchPadWeapon.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameBase.h"
#include "progress/Setting.h"
#include "progress/VButton.h"
#include "progress/VButtonLock.h"
#include "range/VSound.h"
#include "ui/PadLayout.h"
#include "weapon/CamoItem.h"
#include "weapon/HandsManager.h"
#include "weapon/PartItem.h"

namespace tenring {
namespace {

// Applies the saved parts and camouflage of the chosen weapon to its model and to the workbench
// pads. A button handler changes the record in Setting, then the pads and the weapon are redrawn
// from that record. SetStart swaps weapons and runs the same fitting for the new one. The Check
// methods turn the record into reactive numbers, whose subscribers set the laser, the light and
// the ammunition. The weapon index held in GameBase selects both the weapon and its entry in the
// saved lists.
void PlayMount(const char* clip) {
  VSound::Play(clip, false, true, true, 1.f);
}

// A button that cannot be found is skipped.
void SetButtonState(std::string_view name, bool on) {
  if (VButton* b = VButton::GetButton(name, 0)) b->state.SetValue(on ? 1 : 0);
}

void ShowButton(std::string_view name, bool shown) {
  if (VButton* b = VButton::GetButton(name, 0)) b->object().SetActive(shown);
}

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Off and on again, so that the entry's lock button reads the lock and price of its weapon anew.
void Reenable(tr::Object& o) {
  o.SetActive(false);
  o.SetActive(true);
}

}  // namespace

// Points into the saved settings themselves, so a change made through the result is a change to
// the record. Null means there is no Setting or no entry for the chosen weapon, and callers must
// test for it. The numbers held there are indices into partList, not part ids.
std::vector<int>* GameMode::FittedParts() {
  Setting* s = Setting::Instance();
  const int choose = WeaponIndex();
  if (!s || choose < 0 || choose >= static_cast<int>(s->ds.partEquipLis.size())) return nullptr;
  return &s->ds.partEquipLis[static_cast<size_t>(choose)].numEquipPart;
}

// Without a GameBase the first weapon counts as chosen.
int GameMode::WeaponIndex() {
  auto gb = GameBase::Shared();
  return gb ? gb->choose : 0;
}

// Returns a copy. A part the weapon lacks gives an empty Parts, so callers can loop over its lists
// without a test.
Weapon::Parts GameMode::GetPartWeapon(GroupPart groupPart, int id) const {
  const Weapon::Parts* p = m_currentWeapon ? m_currentWeapon->FindPart(groupPart, id) : nullptr;
  return p ? *p : Weapon::Parts{};
}

// The record knows a part by its place in partList, so the group and id are first turned into that
// index. If the part sits at partList[4], it is fitted when the weapon's record contains 4. A part
// that the catalogue lacks counts as not fitted.
bool GameMode::IsEquipPart(GroupPart groupPart, int id) const {
  int index = -1;
  for (size_t i = 0; i < partList.size(); ++i)
    if (partList[i].groupPart == groupPart && partList[i].id == id) {
      index = static_cast<int>(i);
      break;
    }
  if (index < 0) return false;
  const std::vector<int>* fitted = FittedParts();
  return fitted && Contains(*fitted, index);
}

void GameMode::EquipParts() {
  if (!m_currentWeapon) return;
  for (const Weapon::Parts& p : m_currentWeapon->partsList)
    if (p.mainObj) p.mainObj->SetActive(IsEquipPart(p.groupPart, p.id));
  // These force a notification even when the number is unchanged, because after a weapon swap the
  // same number refers to another weapon's objects and capacities.
  CheckSilencer();
  CheckLaser();
  CheckMagazine();
  CheckScope();
}

// Folds two neighbouring ids into one number: 0 for neither, 1 for firstId, 2 for firstId + 1.
// With firstId 2, a fitted id 3 gives 2. If both were recorded, the first would win.
int GameMode::EquippedOfPair(GroupPart groupPart, int firstId) const {
  return IsEquipPart(groupPart, firstId) ? 1 : IsEquipPart(groupPart, firstId + 1) ? 2 : 0;
}

void GameMode::CheckSilencer() {
  m_numEquipSilencer.ForceNotify(EquippedOfPair(GroupPart::silencer, 0));
}

void GameMode::CheckLaser() {
  // Laser ids depend on the kind of weapon, so the pair starts at the first id of that kind.
  const int low = m_currentWeapon ? Weapon::FirstLaserId(m_currentWeapon->typeWeapon) : 0;
  m_numEquipLaser.ForceNotify(EquippedOfPair(GroupPart::laser, low));
}

void GameMode::CheckMagazine() {
  m_isMagazine.ForceNotify(IsEquipPart(GroupPart::magazine, 0));
}

void GameMode::CheckScope() {
  const int scope = EquippedOfPair(GroupPart::scope, 0);
  // The extra objects of both scopes show only while no scope is fitted. The inner loop runs over
  // a member of the returned copy, which keeps that copy alive until the loop ends.
  for (int i = 0; i < 2; ++i)
    for (const auto& o : GetPartWeapon(GroupPart::scope, i).dopObjList)
      if (o) o->SetActive(scope == 0);
  m_numEquipScope.ForceNotify(scope);
}

// Expects the chosen weapon to be active already, which is why SetStart switches the weapons
// before calling this. With no usable record the number falls to 0, which stands for no
// camouflage.
void GameMode::EquipCamo() {
  Setting* s = Setting::Instance();
  const int choose = WeaponIndex();
  const int n = s && choose >= 0 && choose < static_cast<int>(s->ds.camoEquipList.size())
                    ? s->ds.camoEquipList[static_cast<size_t>(choose)]
                    : 0;
  // The active items are those of the weapon in use: the others stand inactive in the holder.
  for (CamoItem* item : CamoItem::Loaded())
    if (item->object().activeInHierarchy()) item->Show(n);
}

void GameMode::ShowWeaponPad() {
  const int choose = WeaponIndex();
  for (size_t i = 0; i < weaponSelectedList.size(); ++i)
    if (weaponSelectedList[i]) weaponSelectedList[i]->SetActive(static_cast<int>(i) == choose);
}

// Works in two passes: the first decides which entries the current weapon offers, the second moves
// the entries to their places. The second reads the active flags that the first has set, so the
// order matters.
void GameMode::ShowPartPad() {
  const int choose = WeaponIndex();
  const std::vector<int>* fitted = FittedParts();
  for (const auto& ref : partItemList) {
    PartItem* item = ref.Get();
    if (!item) continue;
    auto* lock = item->object().GetComponent<VButtonLock>();
    // An entry without a lock button counts as the one that removes all parts. Any other k
    // therefore guarantees that lock is not null below.
    const int k = lock ? lock->id : REMOVE_ALL_PARTS;
    if (k != REMOVE_ALL_PARTS) {
      const bool offered = m_currentWeapon && m_currentWeapon->FindPart(item->groupPart, item->id);
      if (offered) {
        // The lock must know the new weapon before it is enabled again, as it reads lock and price
        // at that moment.
        lock->chooseID = choose;
        Reenable(item->object());
      } else {
        item->object().SetActive(false);
      }
    }
    if (item->selectImage)
      item->selectImage->object().SetActive(k != REMOVE_ALL_PARTS && fitted && Contains(*fitted, k));
  }
  // The entries the weapon offers move up into the places of those it does not. The entries only
  // ever trade places, so the places they stand at now are the pad's places.
  std::vector<tr::ui::RectTransform*> rects;
  // The three lists run in parallel: element i of each belongs to the same entry, and empty
  // references are left out of all three.
  std::vector<glm::vec2> places;
  std::vector<bool> shown;
  for (const auto& ref : partItemList)
    if (PartItem* item = ref.Get()) {
      rects.push_back(&tr::ui::RectTransform::Of(item->object()));
      places.push_back(rects.back()->anchoredPosition());
      shown.push_back(item->object().activeSelf());
    }
  places = ClosedUpPlaces(places, shown);
  for (size_t i = 0; i < rects.size(); ++i) rects[i]->SetAnchoredPosition(places[i]);
}

void GameMode::ShowCamoPad() {
  const int choose = WeaponIndex();
  Setting* s = Setting::Instance();
  const int camo = s && choose >= 0 && choose < static_cast<int>(s->ds.camoEquipList.size())
                       ? s->ds.camoEquipList[static_cast<size_t>(choose)]
                       : 0;
  // The position in camoItemList is the camouflage number itself. Entry 0 stands for none, so its
  // lock is left as it is and it is not marked; a record of 2 marks only the third entry.
  for (size_t i = 0; i < camoItemList.size(); ++i) {
    PartItem* item = camoItemList[i].Get();
    if (!item) continue;
    if (i > 0) {
      if (auto* lock = item->object().GetComponent<VButtonLock>()) lock->chooseID = choose;
      Reenable(item->object());
    }
    if (item->selectImage) item->selectImage->object().SetActive(i > 0 && static_cast<int>(i) == camo);
  }
}

// Pressing a fitted part takes it off; pressing another fits it in place of a part of the same
// group. With a record of {1, 4} and parts 4 and 5 in one group, k = 5 removes 4 and leaves {1,
// 5}, and a second press on 5 leaves {1}.
void GameMode::OnPartButton(int k) {
  std::vector<int>* fitted = FittedParts();
  if (!fitted || (k != REMOVE_ALL_PARTS && (k < 0 || k >= static_cast<int>(partList.size())))) return;
  auto known = [this](int index) { return index >= 0 && index < static_cast<int>(partList.size()); };
  if (k == REMOVE_ALL_PARTS) {
    // Indices this catalogue lacks may come from a newer build: they stay in the record.
    std::erase_if(*fitted, known);
    PlayMount(WeaponNames::CLIP_UNMOUNT);
  } else if (!Contains(*fitted, k)) {
    const GroupPart group = partList[static_cast<size_t>(k)].groupPart;
    // The known test comes first, so an index beyond the catalogue is kept and is not used to read
    // partList.
    std::erase_if(*fitted, [&](int index) {
      return known(index) && partList[static_cast<size_t>(index)].groupPart == group;
    });
    fitted->push_back(k);
    PlayMount(WeaponNames::CLIP_MOUNT);
  } else {
    std::erase(*fitted, k);
    PlayMount(WeaponNames::CLIP_UNMOUNT);
  }
  // Both read the record anew, so they must follow the change to it.
  ShowPartPad();
  EquipParts();
}

// k runs from 0, no camouflage, to CAMO_COUNT inclusive. Anything outside is ignored before it can
// reach the record.
void GameMode::OnCamoButton(int k) {
  Setting* s = Setting::Instance();
  const int choose = WeaponIndex();
  if (!s || choose < 0 || choose >= static_cast<int>(s->ds.camoEquipList.size()) || k < 0 || k > CAMO_COUNT)
    return;
  s->ds.camoEquipList[static_cast<size_t>(choose)] = k;
  PlayMount(k != 0 ? WeaponNames::CLIP_MOUNT : WeaponNames::CLIP_UNMOUNT);
  EquipCamo();
  ShowCamoPad();
}

void GameMode::OnLaserSwitch() {
  m_isLaser.SetValue(!m_isLaser.Value());
  // Reads the laser's new value: switching the laser on puts out the light, while switching it off
  // leaves the light as it was. OnLightSwitch mirrors this, so these buttons cannot leave both on.
  m_isLight.SetValue(m_isLight.Value() && !m_isLaser.Value());
}

void GameMode::OnLightSwitch() {
  m_isLight.SetValue(!m_isLight.Value());
  m_isLaser.SetValue(m_isLaser.Value() && !m_isLight.Value());
}

// Each mode has its own button for the same beam, so both are kept in step with it.
void GameMode::OnLaserChange(bool on) {
  SetButtonState(WeaponNames::BUTTON_LASER_EDIT, on);
  SetButtonState(WeaponNames::BUTTON_LASER_FIRE, on);
  ShowLaserExtra(0, on);
}

void GameMode::OnLightChange(bool on) {
  SetButtonState(WeaponNames::BUTTON_LIGHT_EDIT, on);
  SetButtonState(WeaponNames::BUTTON_LIGHT_FIRE, on);
  ShowLaserExtra(1, on);
}

// Element `which` of the laser slots' extras (0 the beam, 1 the light): off on both laser slots of
// the weapon's kind, then `on` on the fitted one. A slot without that element is left alone.
void GameMode::ShowLaserExtra(size_t which, bool on) {
  if (!m_currentWeapon) return;
  auto extra = [which](const Weapon::Parts* p) {
    return p && p->dopObjList.size() > which && p->dopObjList[which] ? p->dopObjList[which].Get() : nullptr;
  };
  const int low = Weapon::FirstLaserId(m_currentWeapon->typeWeapon);
  for (int id : {low, low + 1})
    if (tr::Object* o = extra(m_currentWeapon->FindPart(GroupPart::laser, id))) o->SetActive(false);
  const int x = m_numEquipLaser.Value();
  if (x == 0) return;
  // Turns the pair number back into a part id: 1 and 2 become 0 and 1 on a pistol, but 2 and 3 on
  // other kinds.
  const int equipped = m_currentWeapon->typeWeapon == Weapon::TypeWeapon::pistol ? x - 1 : x + 1;
  if (tr::Object* o = extra(m_currentWeapon->FindPart(GroupPart::laser, equipped))) o->SetActive(on);
}

void GameMode::OnNumEquipLaserChange(int x) {
  const bool pistol = m_currentWeapon && m_currentWeapon->typeWeapon == Weapon::TypeWeapon::pistol;
  // Laser 1 offers a beam on any weapon. Laser 2 offers a beam and a light on a pistol, but only a
  // light on other kinds.
  const bool offersBeam = x == 1 || (x >= 2 && pistol);
  const bool offersLight = x == 2;
  // What the new laser does not offer is switched off: a long gun's light-only laser leaves no
  // beam burning behind hidden buttons.
  m_isLaser.ForceNotify(offersBeam && m_isLaser.Value());
  m_isLight.ForceNotify(offersLight && m_isLight.Value());
  for (const char* name : {WeaponNames::BUTTON_LASER_EDIT, WeaponNames::BUTTON_LASER_FIRE})
    ShowButton(name, offersBeam);
  for (const char* name : {WeaponNames::BUTTON_LIGHT_EDIT, WeaponNames::BUTTON_LIGHT_FIRE})
    ShowButton(name, offersLight);
}

// Makes the weapon chosen in GameBase the current one and brings it to a known starting state. It
// runs at enabling, on choosing a weapon and when the mode changes, so it must also work when the
// weapon stays the same.
void GameMode::SetStart() {
  // A reload in progress belongs to the outgoing weapon, so it is completed while m_currentWeapon
  // and the magazine state still describe that weapon.
  CompletePendingReload();
  if (m_currentWeapon) m_currentWeapon->SetFree(mainWeaponTrans ? &mainWeaponTrans->transform() : nullptr);
  const int index = WeaponIndex();
  if (index < 0 || index >= static_cast<int>(weaponList.size()) || !weaponList[index]) {
    tr::LogError("GameMode: no weapon " + std::to_string(index) + " in weaponList");
    return;
  }
  m_currentWeapon = weaponList[index];
  // This index keys the cartridge cache, so it must change before EquipParts: the magazine check
  // made there writes the count of the weapon named here.
  currentWeaponIndex = index;
  for (auto& w : weaponList)
    if (w) w->object().SetActive(w == m_currentWeapon);
  EquipParts();
  EquipCamo();
  m_isLaser.SetValue(false);
  m_isLight.SetValue(false);
  CockHammer();
  if (mainWeaponTrans) mainWeaponTrans->transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  // HoldWeaponStillWhileReloading puts the weapon back at this position.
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
  // Comes after EquipParts, because the text shows the count against Capacity, which depends on
  // the magazine state set there.
  m_ammo.ForceNotify(CurrentWeaponAmmo());
}

}  // namespace tenring
