#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"
#include "platform/res/Templates.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "shell/BackKey.h"
#include "weapon/PartModel.h"
#include "weapon/Weapon.h"
#include "weapon/WeaponNames.h"

namespace tr::ui {
class Image;
}  // namespace tr::ui

namespace tenring {

class TouchPadWeapon;
class TouchPad;
class PartItem;
class VButtonLock;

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
  tr::Ref<TouchPad> touchPad;
  tr::Ref<TouchPadWeapon> touchPadWeapon;
  std::vector<tr::Ref<Weapon>> weaponList;
  tr::Ref<tr::Object> mainWeaponTrans;
  std::vector<tr::Ref<tr::ui::CanvasGroup>> modeCanvasGroup;  // [0] edit-mode, [1] fire-mode controls
  std::vector<tr::Ref<tr::Object>> startPositionTransList;
  tr::TemplateRef shellObj;
  std::vector<Part> partList;
  std::vector<BulletCost> bulletCostList;
  std::vector<BulletCost> bulletCost2List;
  // The pads: each entry of partItemList stands for the catalogue index its lock button carries
  // (REMOVE_ALL_PARTS for the entry that removes every part), entry i of camoItemList for
  // camouflage i (0 the bare finish); weaponSelectedList marks weapon i.
  std::vector<tr::Ref<PartItem>> partItemList;
  std::vector<tr::Ref<PartItem>> camoItemList;
  std::vector<tr::Ref<tr::Object>> weaponSelectedList;
  tr::Ref<tr::Object> btnToRangeSelect;
  tr::Ref<tr::ui::Image> blinkerImage;

  // The highest camouflage index a weapon's surfaces carry.
  static constexpr int CAMO_COUNT = 6;

  // ---- state others write: the practice magazine, the finger on the trigger, the mode ----
  tr::rx::ReactiveValue<int> ammoFake{0};
  tr::rx::ReactiveValue<bool> isTrigger{false};
  tr::rx::ReactiveValue<bool> isEditMode{true};
  // What the back key and "back_gamemode" do: leave for the menu, or close the range selection.
  std::function<void()> BackAction;

  // ---- state only the game mode writes ----
  Weapon* currentWeapon() const { return m_currentWeapon.Get(); }
  const tr::rx::ReactiveValue<int>& ammo() const { return m_ammo; }
  // Fire-mode cartridges by weapon index, from each weapon's first use since the component was enabled.
  const std::unordered_map<int, int>& ammoCache() const { return m_ammoCache; }
  const tr::rx::ReactiveValue<float>& triggerPush() const { return m_triggerPush; }
  const tr::rx::ReactiveValue<bool>& isCanReload() const { return m_isCanReload; }
  const tr::rx::ReactiveValue<bool>& isEditPart() const { return m_isEditPart; }
  const tr::rx::ReactiveValue<bool>& isMagazine() const { return m_isMagazine; }
  const tr::rx::ReactiveValue<int>& numEquipSilencer() const { return m_numEquipSilencer; }
  const tr::rx::ReactiveValue<int>& numEquipLaser() const { return m_numEquipLaser; }
  const tr::rx::ReactiveValue<int>& numEquipScope() const { return m_numEquipScope; }
  const tr::rx::ReactiveValue<bool>& isLaser() const { return m_isLaser; }
  const tr::rx::ReactiveValue<bool>& isLight() const { return m_isLight; }
  glm::vec3 editModeReloadLocalPosition() const { return m_editModeReloadLocalPosition; }

  // The range selection is open (its panel covers the edit controls).
  bool isRangeSelect() const { return m_isRangeSelect; }
  // A blink hides a mode change; while it runs, the back action and the mode buttons wait.
  bool isBlinking() const { return m_blink.IsActive(); }

  void Fields(tr::FieldVisitor& f) override;
  // Pad entries must stand for a catalogue part or camouflage that exists.
  std::string AuthoringError() const override;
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

  // ---- the pads and the switches ----
  void ShowWeaponPad();
  void ShowPartPad();
  void ShowCamoPad();
  // The parts-pad entry that removes every part: its lock button's id. It stands for no catalogue
  // entry (its PartItem's group is none), so that catalogue index 0 stays a part one can fit.
  static constexpr int REMOVE_ALL_PARTS = -1;
  // A click of an unlocked parts-pad entry: k is its catalogue index, or REMOVE_ALL_PARTS.
  void OnPartButton(int k);
  // A click of an unlocked camouflage-pad entry: k is its camouflage index.
  void OnCamoButton(int k);
  void OnLaserSwitch();
  void OnLightSwitch();

  // ---- the modes ----
  void ChangeMode(bool isEdit);
  void ShopOverlay(bool flag);
  // Removes every shot mark.
  void ResetTarget();
  // Runs the back action on a release of the back key that no open popup or panel took.
  void ManyScene();
  // "mode_fire": opens the range selection; the back action then closes it.
  void OpenRangeSelect();
  void CloseRangeSelect();
  // A "range" entry: into fire mode on range id, behind a blink.
  void GoToRange(int id);
  // "mode_edit": back to the workbench, behind a blink.
  void BackToWorkbench();
  // The default back action: leave for the menu.
  static void LoadMain();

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
  static constexpr std::array<std::string_view, 2> RELOAD_BUTTONS{WeaponNames::BUTTON_RELOAD_EDIT,
                                                                  WeaponNames::BUTTON_RELOAD_FIRE};

  void rx();
  // The image of the first button with this name, or nullptr.
  static tr::ui::Image* ButtonImage(std::string_view name);
  // Runs handler on every event until the component is disabled.
  void ConnectWhileEnabled(tr::Event<const tr::ui::PointerEventData&>& event, void (GameMode::*handler)());

  // ---- handlers of the subscriptions ----
  void TriggerTravel(bool pressed);
  void OnTriggerPush(float value);
  void ShowReloadLock(bool canReload);
  void ShowAmmo(const char* textName, int value);
  void OnMagazineChange(bool fitted);
  void HoldWeaponStillWhileReloading();
  void OnLaserChange(bool on);
  void OnLightChange(bool on);
  void OnNumEquipLaserChange(int x);
  void ShowLaserExtra(size_t which, bool on);
  // Offers an advert for coinForAds coins (VAdsPopup mode); once it pays: the coins, a save, a
  // VideoAds step and, when given, a clip.
  static void OfferCoinsForAdvert(int mode, int cost, int balance, const char* clipOnReward);
  // A reload whose animation events will never come (the weapon is being swapped): done at once.
  void CompletePendingReload();
  // Shows the blinker, and at its peak and end runs the steps; none when one already runs.
  void Blink(std::function<void()> peak, std::function<void()> end);
  // Fades a control group's alpha over time, replacing its running fade.
  void FadeGroup(size_t index, float alpha, float time);
  void SetGroupTouchable(size_t index, bool on);
  // The stored fitted parts of the chosen weapon, or nullptr.
  static std::vector<int>* FittedParts();

  void DropHammer();
  void CockHammer();
  // The cartridges of the magazine in use: the practice one in edit mode, the weapon's otherwise.
  int LoadedCartridges() const;
  void SetLoadedCartridges(int value);
  // Runs action on the next animation event of this name, until bag is cleared.
  static void OnNextAnimationEvent(const char* name, std::function<void()> action,
                                   tr::rx::SubscriptionBag& bag);
  void DropMagazine();

  tr::Ref<Weapon> m_currentWeapon;
  int currentWeaponIndex = -1;  // the key of the current weapon in the cartridge cache
  tr::rx::ReactiveValue<int> m_ammo{0};
  std::unordered_map<int, int> m_ammoCache;
  tr::rx::ReactiveValue<float> m_triggerPush{0.f};
  tr::rx::ReactiveValue<bool> m_isCanReload{true};
  tr::rx::ReactiveValue<bool> m_isEditPart{false};
  tr::rx::ReactiveValue<bool> m_isMagazine{false};
  tr::rx::ReactiveValue<int> m_numEquipSilencer{0};
  tr::rx::ReactiveValue<int> m_numEquipLaser{0};
  tr::rx::ReactiveValue<int> m_numEquipScope{0};
  tr::rx::ReactiveValue<bool> m_isLaser{false};
  tr::rx::ReactiveValue<bool> m_isLight{false};
  glm::vec3 m_editModeReloadLocalPosition{0.f};
  bool m_isRangeSelect = false;
  bool lifeSubscribed = false;  // the subscriptions that last the component's life are made
  tr::Sequence m_blink;
  std::array<tr::Tween, 2> groupFades;

  tr::rx::SubscriptionBag disShot;      // the automatic-fire stream
  tr::rx::SubscriptionBag disAnimator;  // the pending reload-event handlers
  tr::rx::SubscriptionBag disTrigger;   // the trigger-travel ticker
  tr::rx::SubscriptionBag disEnable;    // everything else that ends when the component is disabled
  BackKey::Registration backPress;      // ManyScene's handler, asked after any open popup or panel
  std::vector<tr::Event<const tr::ui::PointerEventData&>::ScopedConnection> shotConnections;
};

}  // namespace tenring
