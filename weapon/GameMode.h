#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Tracked.h"
#include "platform/core/Ref.h"
#include "platform/res/Templates.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/core/Event.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "weapon/PartModel.h"
#include "weapon/Weapon.h"

namespace tenring {

class TouchPadWeapon;

// Runs the game scene: the weapon in use, its state as reactive values, and the firing cycle that
// turns a finger on the trigger into shots, clicks and reloads.
class GameMode : public tr::Component, public tr::Tracked<GameMode> {
 public:
  using GroupPart = tenring::GroupPart;

  // One entry of the part catalogue; its position in partList identifies the part everywhere.
  struct Part {
    GroupPart groupPart = GroupPart::none;
    int id = 0;
    std::string enName;
    std::string ruName;
    void Fields(tr::FieldVisitor& f) {
      f("groupPart", groupPart);
      f("id", id);
      f("enName", enName);
      f("ruName", ruName);
    }
  };

  // Coins per target zone and the charge for a reload, per weapon index.
  struct BulletCost {
    int m10 = 0;
    int m9 = 0;
    int m8 = 0;
    int m7 = 0;
    int reload = 0;
    void Fields(tr::FieldVisitor& f) {
      f("m10", m10);
      f("m9", m9);
      f("m8", m8);
      f("m7", m7);
      f("reload", reload);
    }
  };

  // ---- authored ----
  float timePushTrigger = 0.05f;
  float timeBitHammer = 0.05f;
  tr::Ref<TouchPadWeapon> touchPadWeapon;
  std::vector<tr::Ref<Weapon>> weaponList;
  tr::Ref<tr::Object> mainWeaponTrans;
  std::vector<tr::Ref<tr::ui::CanvasGroup>> modeCanvasGroup;  // [0] edit-mode, [1] fire-mode controls
  std::vector<tr::Ref<tr::Object>> startPositionTransList;
  tr::TemplateRef shellObj;
  std::vector<Part> partList;
  std::vector<BulletCost> bulletCostList;
  std::vector<BulletCost> bulletCost2List;

  // ---- state ----
  tr::Ref<Weapon> currentWeapon;
  tr::rx::ReactiveValue<int> ammo{0};
  tr::rx::ReactiveValue<int> ammoFake{0};
  std::unordered_map<const Weapon*, int> ammoCache;
  tr::rx::ReactiveValue<float> triggerPush{0.f};
  tr::rx::ReactiveValue<bool> isTrigger{false};
  tr::rx::ReactiveValue<bool> isCanReload{true};
  tr::rx::ReactiveValue<bool> isEditMode{true};
  tr::rx::ReactiveValue<bool> isEditPart{false};
  tr::rx::ReactiveValue<bool> isMagazine{false};
  tr::rx::ReactiveValue<int> numEquipSilencer{0};
  tr::rx::ReactiveValue<int> numEquipLaser{0};
  tr::rx::ReactiveValue<int> numEquipScope{0};
  tr::rx::ReactiveValue<bool> isLaser{false};
  tr::rx::ReactiveValue<bool> isLight{false};
  glm::vec3 editModeReloadLocalPosition{0.f};

  tr::rx::SubscriptionBag disShot;      // the automatic-fire stream
  tr::rx::SubscriptionBag disAnimator;  // the pending reload-event handlers
  tr::rx::SubscriptionBag disTrigger;   // the trigger-travel ticker

  void Fields(tr::FieldVisitor& f) override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  // The first active game mode of the loaded scenes, cached.
  static GameMode* Instance();

  // ---- the weapon and its parts ----
  // The weapon index in use: the chosen weapon of the shared game settings.
  static int WeaponIndex();
  // cartridges the current weapon holds when full
  int Capacity() const;
  // The first slot of the current weapon with this group and id; an empty slot when it has none.
  Weapon::Parts GetPartWeapon(GroupPart groupPart, int id) const;
  // Whether the chosen weapon's stored record has this catalogue part fitted.
  bool IsEquipPart(GroupPart groupPart, int id) const;
  void EquipParts();
  // 1 or 2 when the part firstId or firstId + 1 of the group is fitted (the first wins), else 0.
  int EquippedOfPair(GroupPart groupPart, int firstId) const;
  void CheckSilencer();
  void CheckLaser();
  void CheckMagazine();
  void CheckScope();
  void EquipCamo();
  void SetStart();

  // ---- the firing cycle ----
  int CurrentWeaponAmmo();
  void SetCurrentWeaponAmmo(int value);
  void TriggerDown();
  void Shot();
  void Reload();
  void SpawnShell();
  // "reload_edit" and "reload_fire": pays (fire mode), then reloads.
  void OnReloadButton();
  // The "shot" button (and the space bar): a press pulls the trigger fully at once, a release
  // lets go one frame later.
  void PressShot();
  void ReleaseShot();

  // Sound prefix of the current weapon's kind: "pist", "smg" or "rif".
  std::string KindPrefix() const;

 private:
  void rx();
  void TriggerTravel(bool pressed);
  void ShowAmmo(const char* textName, int value);
  // The cartridges of the magazine in use: the practice one in edit mode, the weapon's otherwise.
  int LoadedCartridges() const;
  void SetLoadedCartridges(int value);
  // Runs action on the next animation event of this name, until bag is cleared.
  static void OnNextAnimationEvent(const char* name, std::function<void()> action, tr::rx::SubscriptionBag& bag);
  void DropMagazine();
  void OnMagazineChange(bool fitted);
  std::vector<tr::Event<const tr::ui::PointerEventData&>::ScopedConnection> shotConnections;
  tr::rx::SubscriptionBag disEnable;  // everything else that ends when the component is disabled
};

}  // namespace tenring
