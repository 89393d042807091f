// The game mode's authored fields, its lifecycle and the table of its subscriptions.
#include "weapon/GameMode.h"

#include <algorithm>

#include "controls/TouchPadWeapon.h"
#include "platform/core/SingletonLookup.h"
#include "platform/rx/FrameSources.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "progress/Setting.h"
#include "progress/VButton.h"
#include "range/VSound.h"

namespace tenring {
namespace {

// Published clicks of the buttons with one of these names.
template <size_t N>
tr::rx::Observable<VButton*> ClicksOf(const std::array<std::string_view, N>& names) {
  return VButton::onClick().Where(
      [names](VButton* b) { return std::find(names.begin(), names.end(), b->nameObject) != names.end(); });
}

}  // namespace

void GameMode::Fields(tr::FieldVisitor& f) {
  f("timePushTrigger", timePushTrigger);
  f("timeBitHammer", timeBitHammer);
  f("touchPadWeapon", touchPadWeapon);
  f("weaponList", weaponList);
  f("mainWeaponTrans", mainWeaponTrans);
  f("modeCanvasGroup", modeCanvasGroup);
  f("startPositionTransList", startPositionTransList);
  f("shellObj", shellObj);
  f("partList", partList);
  f("bulletCostList", bulletCostList);
  f("bulletCost2List", bulletCost2List);
}

GameMode* GameMode::Instance() {
  static tr::Ref<GameMode> cache;
  return tr::FindInstance(cache);
}

void GameMode::OnEnable() {
  disAnimator.Clear();
  disShot.Clear();
  m_ammoCache.clear();
  isEditMode.SetValue(true);
  m_isCanReload.SetValue(true);
  SetStart();
  rx();
  if (modeCanvasGroup.size() > 1 && modeCanvasGroup[1]) {
    modeCanvasGroup[1]->blocksRaycasts = false;
    modeCanvasGroup[1]->alpha = 0.f;
  }
  if (touchPadWeapon) touchPadWeapon->object().SetActive(false);
  isTrigger.SetValue(false);
  VSound::Play(WeaponNames::CLIP_AMBIENCE, true, true, true, 1.f);
}

void GameMode::OnStart() {
  if (Setting* s = Setting::Instance()) s->COIN.ForceNotify();
}

void GameMode::OnDisable() {
  disAnimator.Clear();
  disShot.Clear();
  disTrigger.Clear();
  disEnable.Clear();
  shotConnections.clear();
  if (Setting* s = Setting::Instance()) s->SaveProgress();
  VSound::DestroyAllSounds();
}

// One subscription a line, source → handler, in the order they must be made: a reactive value
// runs its handler with its current value as it is subscribed. Every subscription ends when the
// component is disabled unless noted.
void GameMode::rx() {
  tr::ui::Image* shot =
      ButtonImage(WeaponNames::BUTTON_SHOT);  // looked up once, so a missing button is told once
  auto* shotEvents = shot ? &tr::ui::EventTrigger::Of(shot->object()) : nullptr;

  ClicksOf(RELOAD_BUTTONS).Subscribe([this] { OnReloadButton(); }).AddTo(disEnable);
  m_ammo.Subscribe([this](int v) { ShowAmmo(WeaponNames::TEXT_AMMO_FIRE, v); }).AddTo(disEnable);
  ammoFake.Subscribe([this](int v) { ShowAmmo(WeaponNames::TEXT_AMMO_EDIT, v); }).AddTo(disEnable);
  if (shotEvents) ConnectWhileEnabled(shotEvents->onPointerDown, &GameMode::PressShot);
  if (shotEvents) ConnectWhileEnabled(shotEvents->onPointerUp, &GameMode::ReleaseShot);
  isTrigger.Subscribe([this](bool pressed) { TriggerTravel(pressed); }).AddTo(disEnable);
  m_triggerPush.Subscribe([this](float v) { OnTriggerPush(v); }).AddTo(disEnable);
  m_isCanReload.Subscribe([this](bool can) { ShowReloadLock(can); }).AddTo(disEnable);
  m_isMagazine.Subscribe([this](bool fitted) { OnMagazineChange(fitted); }).AddTo(disEnable);
  tr::rx::EveryAfterUpdate().Subscribe([this] { HoldWeaponStillWhileReloading(); }).AddTo(disEnable);
}

void GameMode::ConnectWhileEnabled(tr::Event<const tr::ui::PointerEventData&>& event,
                                   void (GameMode::*handler)()) {
  shotConnections.emplace_back(
      event.Connect([this, handler](const tr::ui::PointerEventData&) { (this->*handler)(); }));
}

tr::ui::Image* GameMode::ButtonImage(std::string_view name) {
  VButton* b = VButton::GetButton(name, 0);
  return b ? b->image() : nullptr;
}

}  // namespace tenring
