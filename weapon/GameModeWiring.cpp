// The game mode's authored fields, its lifecycle, the switch between the modes and the table of
// its subscriptions.
#include <algorithm>
#include <string>

#include "controls/TouchPad.h"
#include "controls/TouchPadWeapon.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SingletonLookup.h"
#include "platform/render/Camera.h"
#include "platform/rx/FrameSources.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "progress/Setting.h"
#include "progress/VButton.h"
#include "progress/VButtonLock.h"
#include "progress/VTextValue.h"
#include "quests/QuestManager.h"
#include "range/VSound.h"
#include "shell/GameScenesController.h"
#include "shell/MainLoadingUnit.h"
#include "ui/VUIAnimator.h"
#include "weapon/GameMode.h"
#include "weapon/PartItem.h"

namespace tenring {
namespace {

// Ties the game mode to its surroundings: authored fields, buttons, reactive values, panels and
// the switch between workbench and range. OnEnable sets the state first and then calls rx, whose
// subscriptions apply that state as they are made. A change of mode runs inside Blink: its peak
// callback sets isEditMode, whose subscription calls ChangeMode, and then SetStart prepares the
// weapon. BackAction holds what going back means at the moment, for the key and the button alike.
// OnDisable ends the subscriptions kept in the component's bags and saves the progress.
constexpr float PANEL_FADE = 0.5f;
// These two numbers index both modeCanvasGroup and groupFades.
constexpr size_t EDIT_GROUP = 0;
constexpr size_t FIRE_GROUP = 1;

// Published clicks of the buttons with one of these names.
template <size_t N>
tr::rx::Observable<VButton*> ClicksOf(const std::array<std::string_view, N>& names) {
  // The names are captured by value, since the filter is used long after this call. They are only
  // views, so the text behind them must outlive the subscription.
  return VButton::onClick().Where(
      [names](VButton* b) { return std::find(names.begin(), names.end(), b->nameObject) != names.end(); });
}

tr::rx::Observable<VButton*> ClicksOf(std::string_view name) {
  return ClicksOf(std::array<std::string_view, 1>{name});
}

// Clicks of unlocked lock buttons of one category.
tr::rx::Observable<VButtonLock*> LockClicksOf(std::string_view name) {
  return VButtonLock::onClickLockButton().Where([name](VButtonLock* b) { return b->nameObject == name; });
}

void Show(const char* panel) {
  VUIAnimator::SetState(panel, 1);
}

void Hide(const char* panel) {
  VUIAnimator::SetState(panel, 0);
}

void HideShopPanels() {
  for (const char* p : {WeaponNames::PANEL_MAIN_SHOP, WeaponNames::PANEL_WEAPONS, WeaponNames::PANEL_PARTS,
                        WeaponNames::PANEL_CAMO})
    Hide(p);
}

}  // namespace

void GameMode::Fields(tr::FieldVisitor& f) {
  f("timePushTrigger", timePushTrigger);
  f("timeBitHammer", timeBitHammer);
  f("touchPad", touchPad);
  f("touchPadWeapon", touchPadWeapon);
  f("weaponList", weaponList);
  f("mainWeaponTrans", mainWeaponTrans);
  f("modeCanvasGroup", modeCanvasGroup);
  f("btnToRangeSelect", btnToRangeSelect);
  f("startPositionTransList", startPositionTransList);
  f("blinkerImage", blinkerImage);
  f("shellObj", shellObj);
  f("partList", partList);
  f("bulletCostList", bulletCostList);
  f("bulletCost2List", bulletCost2List);
  f("partItemList", partItemList);
  f("camoItemList", camoItemList);
  f("weaponSelectedList", weaponSelectedList);
}

// Returns the first mistake found in the authored pads as text, or an empty string if there is
// none. Empty references are passed over, as they are when the pads are drawn.
std::string GameMode::AuthoringError() const {
  auto entry = [](const PartItem& item, const char* pad) {
    return std::string("GameMode: ") + pad + " entry '" + item.object().name() + "' ";
  };
  const int parts = static_cast<int>(partList.size());
  for (const auto& item : partItemList) {
    if (!item) continue;
    const VButtonLock* lock = item->object().GetComponent<VButtonLock>();
    // The same rule as in ShowPartPad: no lock button means the entry that removes everything.
    const int k = lock ? lock->id : REMOVE_ALL_PARTS;
    if (k == REMOVE_ALL_PARTS) {
      if (item->groupPart != GroupPart::none)
        return entry(*item, "parts-pad") + "removes every part, so its group must be none";
      continue;
    }
    // With 6 parts in the catalogue k may be 0 to 5, so 6 is reported.
    if (k < 0 || k >= parts)
      return entry(*item, "parts-pad") + "stands for catalogue index " + std::to_string(k) +
             ", which does not exist (0 to " + std::to_string(parts - 1) + ")";
    const Part& p = partList[static_cast<size_t>(k)];
    // ShowPartPad asks the weapon about the item's group and id, while a press passes the lock's
    // index to OnPartButton. If the two named different parts, the pad would offer one and fit the
    // other.
    if (p.groupPart != item->groupPart || p.id != item->id)
      return entry(*item, "parts-pad") + "stands for catalogue index " + std::to_string(k) +
             " but names another part (its group or id differs)";
  }
  for (const auto& item : camoItemList) {
    if (!item) continue;
    const VButtonLock* lock = item->object().GetComponent<VButtonLock>();
    const int n = lock ? lock->id : -1;
    // CAMO_COUNT itself is allowed, because 0 stands for no camouflage and the others count from
    // 1. Unlike on the parts pad, an entry without a lock button is a mistake here.
    if (n < 0 || n > CAMO_COUNT)
      return entry(*item, "camouflage-pad") + "stands for camouflage index " + std::to_string(n) +
             ", which does not exist (0 to " + std::to_string(CAMO_COUNT) + ")";
  }
  return {};
}

GameMode* GameMode::Instance() {
  static tr::Ref<GameMode> cache;
  return tr::FindInstance(cache);
}

void GameMode::LoadMain() {
  if (MainLoadingUnit* unit = MainLoadingUnit::Instance())
    unit->LoadMain();
  else
    tr::LogWarning("GameMode: no loading unit to go back to the menu with");
}

// The order matters. The flags are set first, SetStart reads them to prepare the weapon, and rx
// follows, so that the first run of each handler finds the current weapon in place. The panels and
// the overlay come last, when their subscriptions can already react.
void GameMode::OnEnable() {
  disAnimator.Clear();
  disShot.Clear();
  BackAction = &GameMode::LoadMain;
  // With the cache empty, each weapon starts with a full load on its first use after enabling.
  m_ammoCache.clear();
  m_isRangeSelect = false;
  ManyScene();
  isEditMode.SetValue(true);
  // Set before SetStart, which would otherwise complete a reload that the last disabling had cut
  // off.
  m_isCanReload.SetValue(true);
  SetStart();
  rx();
  // The fire controls start untouchable and out of sight at once, without a fade.
  if (modeCanvasGroup.size() > FIRE_GROUP && modeCanvasGroup[FIRE_GROUP]) {
    modeCanvasGroup[FIRE_GROUP]->blocksRaycasts = false;
    FadeGroup(FIRE_GROUP, 0.f, 0.f);
  }
  if (touchPadWeapon) touchPadWeapon->object().SetActive(false);
  if (touchPad) {
    touchPad->SetZoom(touchPad->defaultZoom, false);
    touchPad->Orbit(0.f, 0.f);
  }
  Show(WeaponNames::PANEL_MAIN_SHOP);
  isTrigger.SetValue(false);
  m_isEditPart.SetValue(true);
  ShopOverlay(true);
  VSound::Play(WeaponNames::CLIP_AMBIENCE, true, true, true, 1.f);
}

void GameMode::OnStart() {
  // Announces the balance again even though it has not changed, so that the coin text is written
  // at the start.
  if (Setting* s = Setting::Instance()) s->COIN.ForceNotify();
}

void GameMode::OnDisable() {
  // A blink belongs to this component: its steps never run on a game mode that is gone.
  if (m_blink.IsActive()) m_blink.Kill();
  for (auto& fade : groupFades)
    if (fade.IsActive()) fade.Kill();
  // Subscriptions made for life are not in these bags. They last through a disabling, which is why
  // rx does not make them a second time.
  disAnimator.Clear();
  disShot.Clear();
  disTrigger.Clear();
  disEnable.Clear();
  backPress.Reset();
  shotConnections.clear();
  if (Setting* s = Setting::Instance()) s->SaveProgress();
  VSound::DestroyAllSounds();
}

void GameMode::ManyScene() {
  // Through the one dispatcher, so that a press an open popup or panel took does not also leave.
  backPress = BackKey::Add(BackKey::Layer::Screen, [this] {
    // Returning false reports the press as not taken. In the middle of a blink the mode is about
    // to change, so going back has to wait.
    if (!BackAction || isBlinking()) return false;
    BackAction();
    return true;
  });
}

// ---- the modes ----

void GameMode::SetGroupTouchable(size_t index, bool on) {
  if (index < modeCanvasGroup.size() && modeCanvasGroup[index]) modeCanvasGroup[index]->blocksRaycasts = on;
}

// The time is in seconds; zero or less sets the alpha at once.
void GameMode::FadeGroup(size_t index, float alpha, float time) {
  if (index >= modeCanvasGroup.size() || !modeCanvasGroup[index]) return;
  tr::ui::CanvasGroup* g = modeCanvasGroup[index].Get();
  // Stopped in both cases: a fade still running would go on overwriting the alpha set here, and
  // two fades would pull it in different directions.
  if (groupFades[index].IsActive()) groupFades[index].Kill();
  if (time <= 0.f) {
    g->alpha = alpha;
    return;
  }
  groupFades[index] = tr::tweens::Float(
      *g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, time);
}

// Called by the isEditMode subscription, which skips the value present at subscribing, so this
// runs on later changes and not at enabling. The groups change without a fade, because the switch
// is made at the peak of a blink.
void GameMode::ChangeMode(bool isEdit) {
  tr::Transform* holder = mainWeaponTrans ? &mainWeaponTrans->transform() : nullptr;
  if (isEdit) {
    if (touchPadWeapon) {
      touchPadWeapon->triggerInstantAim = true;
      touchPadWeapon->isAim.ForceNotify(false);
    }
    if (holder && !startPositionTransList.empty() && startPositionTransList[0])
      holder->SetPosition(startPositionTransList[0]->transform().position());
  } else if (holder && m_currentWeapon) {
    holder->SetPosition(m_currentWeapon->fireModeCamPositon);
  }
  if (holder) holder->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  // The orbit camera sees the workbench, the weapon camera at the shooter's eyes the range. The
  // cameras switch before the controls, so that each finds its own as the main camera.
  tr::Camera* orbit = touchPad ? touchPad->cam.Get() : nullptr;
  tr::Camera* eyes = touchPadWeapon ? touchPadWeapon->camWeapon.Get() : nullptr;
  // If both controls shared one camera, the second call would undo the first, so in that case
  // neither is made.
  if (orbit && eyes && orbit != eyes) {
    orbit->object().SetActive(isEdit);
    eyes->object().SetActive(!isEdit);
  }
  if (touchPadWeapon) touchPadWeapon->object().SetActive(!isEdit);
  if (touchPad) touchPad->object().SetActive(isEdit);
  SetGroupTouchable(EDIT_GROUP, isEdit);
  FadeGroup(EDIT_GROUP, isEdit ? 1.f : 0.f, 0.f);
  if (btnToRangeSelect) btnToRangeSelect->SetActive(isEdit);
  SetGroupTouchable(FIRE_GROUP, !isEdit);
  FadeGroup(FIRE_GROUP, isEdit ? 0.f : 1.f, 0.f);
}

// A true flag puts the controls of both modes out of reach behind an open panel. False brings back
// only those of the mode in force.
void GameMode::ShopOverlay(bool flag) {
  const bool edit = isEditMode.Value();
  if (flag) {
    SetGroupTouchable(EDIT_GROUP, false);
    SetGroupTouchable(FIRE_GROUP, false);
    FadeGroup(EDIT_GROUP, 0.f, PANEL_FADE);
    FadeGroup(FIRE_GROUP, 0.f, PANEL_FADE);
    return;
  }
  // Under the range selection the edit controls stay untouchable and out of sight.
  const bool editLive = edit && !m_isRangeSelect;
  SetGroupTouchable(EDIT_GROUP, editLive);
  FadeGroup(EDIT_GROUP, editLive ? 1.f : 0.f, PANEL_FADE);
  SetGroupTouchable(FIRE_GROUP, !edit);
  FadeGroup(FIRE_GROUP, edit ? 0.f : 1.f, PANEL_FADE);
}

// Covers the screen in 0.2 s, runs peak, holds for 0.1 s, uncovers it in 0.2 s and runs end, half
// a second in all. A call during a running blink is dropped together with its callbacks, so
// callers test isBlinking before they change anything themselves. Switching the blinker's image
// off again is left to end.
void GameMode::Blink(std::function<void()> peak, std::function<void()> end) {
  if (isBlinking() || !blinkerImage) {
    if (!blinkerImage && !isBlinking()) {
      // Without a blinker the change happens at once.
      peak();
      end();
    }
    return;
  }
  tr::ui::Image* img = blinkerImage.Get();
  img->object().SetActive(true);
  img->color.a = 0.f;
  auto alpha = [img] { return img->color.a; };
  auto setAlpha = [img](float a) { img->color.a = a; };
  m_blink = tr::CreateSequence();
  m_blink.Append(tr::tweens::Float(*img, alpha, setAlpha, 1.f, 0.2f))
      .AppendCallback(std::move(peak))
      .AppendInterval(0.1f)
      .Append(tr::tweens::Float(*img, alpha, setAlpha, 0.f, 0.2f))
      .AppendCallback(std::move(end))
      .SetTarget(LifeTokenOf());
}

void GameMode::ResetTarget() {
  for (tr::Object* mark : tr::FindAllWithTag(WeaponNames::TAG_DECAL)) tr::Engine::Get().Destroy(mark);
}

void GameMode::OpenRangeSelect() {
  if (isBlinking()) return;
  // Set before ShopOverlay, which reads it: the edit controls then stay dark instead of fading
  // back in.
  m_isRangeSelect = true;
  ShopOverlay(false);
  HideShopPanels();
  m_isEditPart.SetValue(false);
  isTrigger.SetValue(false);
  FadeGroup(EDIT_GROUP, 0.f, PANEL_FADE);
  if (btnToRangeSelect) btnToRangeSelect->SetActive(false);
  Show(WeaponNames::PANEL_RANGE_SELECT);
  // While the selection is open, going back closes it instead of leaving for the menu.
  BackAction = [this] { CloseRangeSelect(); };
}

void GameMode::CloseRangeSelect() {
  m_isRangeSelect = false;
  if (btnToRangeSelect) btnToRangeSelect->SetActive(true);
  // The button that opened the selection and the edit controls return together; m_isRangeSelect is
  // already false, so the touch area pulls the trigger again.
  SetGroupTouchable(EDIT_GROUP, isEditMode.Value());
  FadeGroup(EDIT_GROUP, 1.f, PANEL_FADE);
  Hide(WeaponNames::PANEL_RANGE_SELECT);
  BackAction = &GameMode::LoadMain;
}

void GameMode::GoToRange(int id) {
  if (isBlinking()) return;
  Hide(WeaponNames::PANEL_RANGE_SELECT);
  m_isRangeSelect = false;
  // The selection is closing, so going back must no longer try to close it.
  BackAction = &GameMode::LoadMain;
  Blink(
      [this, id] {
        // Comes before SetStart, which reads the mode to decide between hiding the hands and
        // showing them on the weapon. ChangeMode has run by the time this call returns.
        isEditMode.SetValue(false);
        if (touchPadWeapon) touchPadWeapon->triggerInstantAim = true;
        SetStart();
        ResetTarget();
        m_ammo.ForceNotify();
        if (GameScenesController* scenes = GameScenesController::Instance())
          scenes->StartRoutine(scenes->WaitActivateLocationCallback(id));
        else
          tr::LogWarning("GameMode: no scenes controller to show range " + std::to_string(id) + " with");
      },
      [this] {
        SetStart();
        if (blinkerImage) blinkerImage->object().SetActive(false);
      });
}

void GameMode::BackToWorkbench() {
  if (isBlinking()) return;
  HideShopPanels();
  // Lets go of the trigger before the blink, which also ends a running burst.
  isTrigger.SetValue(false);
  Blink(
      [this] {
        // SetStart and ShopOverlay both go by this flag, so it changes first.
        isEditMode.SetValue(true);
        if (GameScenesController* scenes = GameScenesController::Instance()) scenes->ActivateShop();
        SetStart();
        Show(WeaponNames::PANEL_MAIN_SHOP);
        m_isEditPart.SetValue(true);
        ShopOverlay(true);
        // Rewrites the workbench text against the capacity of the weapon now in use, even if the
        // count is unchanged.
        ammoFake.ForceNotify();
      },
      [this] {
        if (blinkerImage) blinkerImage->object().SetActive(false);
      });
}

// One subscription a line, source → handler, in the order they must be made: a reactive value
// runs its handler with its current value as it is subscribed. Every subscription ends when the
// component is disabled unless it is made once for the component's life (noted).
void GameMode::rx() {
  namespace N = tenring;
  using W = WeaponNames;
  // Each mode's controls carry a "shot" button.
  std::vector<tr::ui::EventTrigger*> shotEvents;
  // Only buttons with id 0 and an image count, since the pointer events are attached to the
  // image's object.
  for (VButton* b : VButton::Loaded())
    if (b->nameObject == W::BUTTON_SHOT && b->id == 0 && b->image())
      shotEvents.push_back(&tr::ui::EventTrigger::Of(b->image()->object()));
  // A missing shot button is only logged; the other subscriptions are still made.
  if (shotEvents.empty()) tr::LogError("GameMode: no button named '" + std::string(W::BUTTON_SHOT) + "'");
  auto whileEnabled = [this](const tr::rx::Subscription& s) { s.AddTo(disEnable); };
  // Made on the first enabling only: they live as long as the component, and a second enabling
  // must not double them.
  const bool forLife = !lifeSubscribed;
  lifeSubscribed = true;
  // Tied to the component itself and not to disEnable, which OnDisable clears.
  auto forLifeOnly = [this](const tr::rx::Subscription& s) { s.AddTo(*this); };

  // 1
  whileEnabled(ClicksOf(W::BUTTON_BACK).Subscribe([this](VButton*) {
    if (BackAction && !isBlinking()) BackAction();
    VUIAnimator::SetDefault(W::PANEL_MAIN_SHOP);
  }));
  // 2
  whileEnabled(ClicksOf(W::BUTTON_SHOW_MAIN).Subscribe([this](VButton*) {
    // At the workbench this button opens the main shop panel; on the range it goes straight to the
    // weapon list.
    const bool edit = isEditMode.Value();
    if (edit) {
      Show(W::PANEL_MAIN_SHOP);
    } else {
      Show(W::PANEL_WEAPONS);
      ShowWeaponPad();
    }
    // Once the panel is open, padLive ignores the release of a touch on the workbench, so the
    // trigger is let go here.
    isTrigger.SetValue(false);
    if (edit)
      m_isEditPart.SetValue(true);
    else if (touchPadWeapon && !touchPadWeapon->isAim.Value())
      touchPadWeapon->SetIsShopOffset(true);
    ShopOverlay(true);
  }));
  // 3
  whileEnabled(ClicksOf(W::BUTTON_HIDE_MAIN).Subscribe([this](VButton*) {
    Hide(W::PANEL_MAIN_SHOP);
    // Mirrors the opening: the offset is taken back, but it is left alone while aiming.
    if (isEditMode.Value())
      m_isEditPart.SetValue(false);
    else if (touchPadWeapon && !touchPadWeapon->isAim.Value())
      touchPadWeapon->SetIsShopOffset(false);
    ShopOverlay(false);
  }));
  VUIAnimator::SetDefault(W::PANEL_WEAPONS);
  // 4
  whileEnabled(ClicksOf(W::BUTTON_SHOW_WEAPONS).Subscribe([this](VButton*) {
    Hide(W::PANEL_MAIN_SHOP);
    Show(W::PANEL_WEAPONS);
    ShowWeaponPad();
  }));
  // 5
  whileEnabled(ClicksOf(W::BUTTON_HIDE_WEAPONS).Subscribe([this](VButton*) {
    Hide(W::PANEL_WEAPONS);
    // At the workbench the list was reached from the main shop panel, so closing it leads back
    // there and the overlay stays. On the range the overlay closes with it.
    if (isEditMode.Value()) {
      Show(W::PANEL_MAIN_SHOP);
      return;
    }
    if (touchPadWeapon && !touchPadWeapon->isAim.Value()) touchPadWeapon->SetIsShopOffset(false);
    ShopOverlay(false);
  }));
  VUIAnimator::SetDefault(W::PANEL_PARTS);
  // 6
  whileEnabled(ClicksOf(W::BUTTON_SHOW_EDIT).Subscribe([this](VButton*) {
    Hide(W::PANEL_MAIN_SHOP);
    Show(W::PANEL_PARTS);
    ShowPartPad();
  }));
  // 7
  whileEnabled(ClicksOf(W::BUTTON_HIDE_EDIT).Subscribe([](VButton*) {
    Show(W::PANEL_MAIN_SHOP);
    Hide(W::PANEL_PARTS);
  }));
  VUIAnimator::SetDefault(W::PANEL_CAMO);
  // 8
  whileEnabled(ClicksOf(W::BUTTON_SHOW_CAMO).Subscribe([this](VButton*) {
    Hide(W::PANEL_MAIN_SHOP);
    Show(W::PANEL_CAMO);
    ShowCamoPad();
  }));
  // 9
  whileEnabled(ClicksOf(W::BUTTON_HIDE_CAMO).Subscribe([](VButton*) {
    Show(W::PANEL_MAIN_SHOP);
    Hide(W::PANEL_CAMO);
  }));
  // 10 (for life)
  if (forLife)
    forLifeOnly(LockClicksOf(W::LOCK_CHOOSE).Subscribe([this](VButtonLock* b) {
      // The choice must be stored first, because SetStart finds the weapon through it.
      if (auto gb = GameBase::Shared()) gb->choose = b->id;
      if (isEditMode.Value() && touchPad) touchPad->AlignWeaponFov();
      SetStart();
      VSound::Play(W::CLIP_CHOOSE, false, true, true, 1.f);
      ShowWeaponPad();
    }));
  // 11
  whileEnabled(ClicksOf(RELOAD_BUTTONS).Subscribe([this](VButton*) { OnReloadButton(); }));
  // 12 to 15
  whileEnabled(ClicksOf(W::BUTTON_LASER_EDIT).Subscribe([this](VButton*) { OnLaserSwitch(); }));
  whileEnabled(ClicksOf(W::BUTTON_LIGHT_EDIT).Subscribe([this](VButton*) { OnLightSwitch(); }));
  whileEnabled(ClicksOf(W::BUTTON_LASER_FIRE).Subscribe([this](VButton*) { OnLaserSwitch(); }));
  whileEnabled(ClicksOf(W::BUTTON_LIGHT_FIRE).Subscribe([this](VButton*) { OnLightSwitch(); }));
  // 16
  whileEnabled(ClicksOf(W::BUTTON_MODE_FIRE).Subscribe([this](VButton*) { OpenRangeSelect(); }));
  // 17
  whileEnabled(ClicksOf(W::BUTTON_MODE_EDIT).Subscribe([this](VButton*) { BackToWorkbench(); }));
  VUIAnimator::SetDefault(W::PANEL_RANGE_SELECT);
  // 18 (for life)
  if (forLife)
    forLifeOnly(LockClicksOf(W::LOCK_RANGE).Subscribe([this](VButtonLock* b) { GoToRange(b->id); }));
  // A range's location becomes active two frames after the blink: its targets take the mode in force.
  if (GameScenesController* scenes = GameScenesController::Instance())
    whileEnabled(scenes->OnActivateLocation().Subscribe([this](int id) {
      if (touchPadWeapon) touchPadWeapon->targetModes.OnActivateLocation(id);
    }));
  // 19, 20
  whileEnabled(LockClicksOf(W::LOCK_PART).Subscribe([this](VButtonLock* b) { OnPartButton(b->id); }));
  whileEnabled(LockClicksOf(W::LOCK_CAMO).Subscribe([this](VButtonLock* b) { OnCamoButton(b->id); }));
  // 21, 22
  whileEnabled(m_ammo.Subscribe([this](int v) { ShowAmmo(W::TEXT_AMMO_FIRE, v); }));
  // The two counts have separate texts, so neither handler needs to know the mode. Subscribing
  // writes the current number straight away.
  whileEnabled(ammoFake.Subscribe([this](int v) { ShowAmmo(W::TEXT_AMMO_EDIT, v); }));
  // 23, 24: the workbench's touch area pulls the trigger only with no panel or selection over it
  auto padLive = [this](const tr::ui::PointerEventData&) {
    return !m_isEditPart.Value() && !m_isRangeSelect;
  };
  whileEnabled(N::TouchPad::onDownPointer().Where(padLive).Subscribe(
      [this](tr::ui::PointerEventData) { isTrigger.SetValue(true); }));
  whileEnabled(N::TouchPad::onUpPointer().Where(padLive).Subscribe(
      [this](tr::ui::PointerEventData) { isTrigger.SetValue(false); }));
  // 25, 26
  for (tr::ui::EventTrigger* events : shotEvents) {
    // Unlike the touch area, a shot button goes through PressShot to a full pull at once.
    ConnectWhileEnabled(events->onPointerDown, &GameMode::PressShot);
    ConnectWhileEnabled(events->onPointerUp, &GameMode::ReleaseShot);
  }
  // 27 to 29
  whileEnabled(isTrigger.Subscribe([this](bool pressed) { TriggerTravel(pressed); }));
  whileEnabled(m_triggerPush.Subscribe([this](float v) { OnTriggerPush(v); }));
  whileEnabled(m_isCanReload.Subscribe([this](bool can) { ShowReloadLock(can); }));
  // 30 to 34
  whileEnabled(m_isLaser.Subscribe([this](bool on) { OnLaserChange(on); }));
  whileEnabled(m_isLight.Subscribe([this](bool on) { OnLightChange(on); }));
  // Its first run fills ammoFake to the weapon's capacity and announces both counts, which the
  // text handlers subscribed above receive.
  whileEnabled(m_isMagazine.Subscribe([this](bool fitted) { OnMagazineChange(fitted); }));
  whileEnabled(m_isEditPart.Subscribe([this](bool open) {
    if (!touchPad) return;
    touchPad->isOffset = open;
    touchPad->GoStart(open, PANEL_FADE);
  }));
  // Placed after the laser and light subscriptions, because its first run forces both values to
  // notify and their handlers then set the beam and the light.
  whileEnabled(m_numEquipLaser.Subscribe([this](int x) { OnNumEquipLaserChange(x); }));
  // 35
  whileEnabled(isEditMode.Skip(1).Subscribe([this](bool edit) { ChangeMode(edit); }));
  // 36
  whileEnabled(
      tr::rx::EveryAfterUpdate().Subscribe([this](std::int64_t) { HoldWeaponStillWhileReloading(); }));
  // 37 (for life)
  if (Setting* s = Setting::Instance(); s && forLife)
    forLifeOnly(s->COIN.Subscribe([](int balance) {
      if (VTextValue* t = VTextValue::FindText(W::TEXT_COIN)) t->value.SetValue(static_cast<float>(balance));
    }));
  // 38 (for life)
  if (forLife)
    forLifeOnly(ClicksOf(W::BUTTON_ADS).Subscribe([](VButton*) {
      VSound::Click();
      // Here the advert is asked for directly and not because a price could not be paid, so cost,
      // balance and sound are left out.
      OfferCoinsForAdvert(0, 0, 0, nullptr);
    }));
}

void GameMode::ConnectWhileEnabled(tr::Event<const tr::ui::PointerEventData&>& event,
                                   void (GameMode::*handler)()) {
  // The connection lives in shotConnections, and OnDisable clears that list to end it. The
  // handlers take no arguments, so the event's pointer data is dropped here.
  shotConnections.emplace_back(
      event.Connect([this, handler](const tr::ui::PointerEventData&) { (this->*handler)(); }));
}

tr::ui::Image* GameMode::ButtonImage(std::string_view name) {
  VButton* b = VButton::GetButton(name, 0);
  // Callers must be ready for null, since either the button or its image may be missing.
  return b ? b->image() : nullptr;
}

}  // namespace tenring
