/*
 * Connects the weapon code to the engine: component types are registered under string names, two
 * of them declare the content names they need, and TouchPadWeapon's hit callback is pointed at the
 * can range. The callback looks up the manager anew for each hit, so none has to exist when this
 * runs.
 */
#include "weapon/WeaponComponents.h"

#include "controls/LookScript.h"
#include "controls/TouchPad.h"
#include "controls/TouchPadWeapon.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/RequiredNames.h"
#include "range/CansManager.h"
#include "range/VSound.h"
#include "weapon/CamoItem.h"
#include "weapon/DesktopWeaponKeys.h"
#include "weapon/FireModeEntry.h"
#include "weapon/GameMode.h"
#include "weapon/HandsManager.h"
#include "weapon/PartItem.h"
#include "weapon/ScopeView.h"
#include "weapon/SpentShell.h"
#include "weapon/Weapon.h"
#include "weapon/WeaponNames.h"

namespace tenring {

void RegisterWeaponComponents() {
  // The strings are independent of the class names, so renaming a class leaves its registered name
  // unchanged.
  tr::ComponentRegistry::Register<Weapon>("Weapon");
  tr::ComponentRegistry::Register<GameMode>("GameMode");
  tr::ComponentRegistry::Register<HandsManager>("HandsManager");
  tr::ComponentRegistry::Register<TouchPadWeapon>("TouchPadWeapon");
  tr::ComponentRegistry::Register<LookScript>("LookScript");
  tr::ComponentRegistry::Register<FireModeEntry>("FireModeEntry");
  tr::ComponentRegistry::Register<TouchPad>("TouchPad");
  tr::ComponentRegistry::Register<PartItem>("PartItem");
  tr::ComponentRegistry::Register<CamoItem>("CamoItem");
  tr::ComponentRegistry::Register<DesktopWeaponKeys>("DesktopWeaponKeys");
  tr::ComponentRegistry::Register<SpentShell>("SpentShell");
  tr::ComponentRegistry::Register<ScopeView>("ScopeView");
  // GameModeNeeds runs here, so its list is built at registration.
  tr::RequiredNames::Declare<GameMode>(WeaponNames::GameModeNeeds());
  // GameMode's list has this clip too; this entry ties it to DesktopWeaponKeys itself.
  tr::RequiredNames::Declare<DesktopWeaponKeys>({{VSound::NAME_KIND, WeaponNames::CLIP_CHOOSE}});
  // Hits on targets reach the can range's manager, when one is loaded.
  TouchPadWeapon::cansCheckHit = [](const tr::RaycastHit& hit) {
    if (CansManager* cans = CansManager::Instance()) cans->CheckHit(hit);
  };
}

}  // namespace tenring
