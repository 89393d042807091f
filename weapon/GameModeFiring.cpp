// The firing cycle: trigger travel, single shots and bursts, clicks, reloads and the ammunition texts.
#include "weapon/GameMode.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "ads/VAdsPopup.h"
#include "controls/TouchPadWeapon.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/rx/FrameSources.h"
#include "platform/ui/Image.h"
#include "progress/Setting.h"
#include "progress/VTextValue.h"
#include "quests/QuestManager.h"
#include "range/VSound.h"
#include "ui/VAnimatorEvent.h"
#include "ui/VStateAnimator.h"
#include "weapon/HandsManager.h"

namespace tenring {
namespace {

// Turns a trigger pull into shots, empty clicks and reloads, and keeps the count of cartridges.
// Setting isTrigger moves m_triggerPush from 0 to 1, and reaching 1 calls TriggerDown, which sends
// one Shot for a pistol or a timed burst for other kinds. Reload starts an animation and lets its
// named events carry out the steps; until the last of them m_isCanReload is false and a Shot only
// clicks. The workbench counts in ammoFake, the range in m_ammo, backed by a cache that holds one
// count per weapon.
float RandomPitch() {
  return tr::Random::Range(0.8f, 1.2f);
}

// Every sound of the cycle: not looped, unique, destroyed with the scene.
void PlayOnce(const std::string& clip, float pitch = 1.f) {
  VSound::Play(clip, false, true, true, pitch);
}

}  // namespace

// Depends on the magazine state as well as on the weapon, so after a swap it is right only once
// CheckMagazine has run.
int GameMode::Capacity() const {
  if (!m_currentWeapon) return 0;
  return m_isMagazine.Value() ? m_currentWeapon->ammoPlus : m_currentWeapon->ammo;
}

int GameMode::CurrentWeaponAmmo() {
  if (!m_currentWeapon) return 0;
  // The first question about a weapon stores a full load. Later ones return the stored count,
  // since try_emplace leaves an existing entry alone.
  return m_ammoCache.try_emplace(currentWeaponIndex, Capacity()).first->second;
}

void GameMode::SetCurrentWeaponAmmo(int value) {
  if (m_currentWeapon) m_ammoCache[currentWeaponIndex] = value;
  // Forced, since the text also shows the capacity and must be rewritten even if the count is the
  // same.
  m_ammo.ForceNotify(value);
}

std::string GameMode::KindPrefix() const {
  if (!m_currentWeapon) return WeaponNames::KIND_PISTOL;
  switch (m_currentWeapon->typeWeapon) {
    case Weapon::TypeWeapon::smg:
      return WeaponNames::KIND_SMG;
    case Weapon::TypeWeapon::rifl:
      return WeaponNames::KIND_RIFLE;
    default:
      return WeaponNames::KIND_PISTOL;
  }
}

// A shot button skips the gradual pull by setting the push to 1 directly. isTrigger is set as
// well, because the release goes through it to bring the push back to 0.
void GameMode::PressShot() {
  isTrigger.SetValue(true);
  m_triggerPush.SetValue(1.f);
}

void GameMode::ReleaseShot() {
  // The release comes one frame later, so a press and release within one frame still leave the
  // trigger pulled for a moment. A burst checks the pull at each tick and would lose its first
  // shot if the trigger were already back.
  tr::rx::TimerFrame(1).Subscribe([this](std::int64_t) { isTrigger.SetValue(false); }).AddTo(disEnable);
}

void GameMode::TriggerTravel(bool pressed) {
  // Ends the previous pull first, so a release in mid-travel stops it and no two pulls advance the
  // same value.
  disTrigger.Clear();
  if (!pressed) {
    m_triggerPush.SetValue(0.f);
    return;
  }
  if (timePushTrigger <= 0.f) {
    m_triggerPush.SetValue(1.f);
    return;
  }
  // The pull advances by the frame's own time, so it takes timePushTrigger at every frame rate.
  // Elapsed time is summed in double and rounded to the microsecond so that, say, three frames of
  // 1/60 s complete a 0.05 s pull instead of stopping a hair short of it.
  auto elapsed = std::make_shared<double>(0.0);
  tr::rx::EveryUpdate()
      .TakeWhile([this](std::int64_t) { return m_triggerPush.Value() != 1.f; })
      .Subscribe([this, elapsed](std::int64_t) {
        *elapsed += tr::Time::deltaTime();
        const double travel = std::round(*elapsed * 1e6) / std::round(double{timePushTrigger} * 1e6);
        // The clamp makes the last step land on exactly 1, the value that OnTriggerPush and the
        // burst compare with. A 0.05 s pull at 0.02 s a frame gives 0.4, 0.8 and then 1.2, cut to
        // 1.
        m_triggerPush.SetValue(std::clamp(static_cast<float>(travel), 0.f, 1.f));
      })
      .AddTo(disTrigger);
}

void GameMode::OnTriggerPush(float value) {
  VStateAnimator::SetStateValue(WeaponNames::ANIMATOR_TRIGGER, value);
  if (value == 1.f) TriggerDown();
}

void GameMode::DropHammer() {
  VStateAnimator::PlayAnima(WeaponNames::ANIMATOR_HAMMER, timeBitHammer, 1.f, 0.f);
}

void GameMode::CockHammer() {
  VStateAnimator::PlayAnima(WeaponNames::ANIMATOR_HAMMER, 2 * timeBitHammer, 0.f, 1.f);
}

void GameMode::TriggerDown() {
  if (!m_currentWeapon) return;
  const bool edit = isEditMode.Value();
  // At the workbench the shot waits for the hammer to fall; on the range there is no such delay.
  const double delay = edit ? timeBitHammer : 0.0;
  if (m_currentWeapon->typeWeapon == Weapon::TypeWeapon::pistol) {
    VStateAnimator::SetStateValue(WeaponNames::ANIMATOR_HAMMER, 1.f);
    DropHammer();
    // Not tied to the component's life: a pull always ends in a shot or a click, unless the
    // game mode itself is gone by then.
    auto self = SelfAs<GameMode>();
    tr::rx::Timer(delay).Subscribe([self](std::int64_t) {
      if (self) self->Shot();
    });
    return;
  }
  disShot.Clear();
  const int n = LoadedCartridges();
  auto ticks = tr::rx::Timer(0.0, m_currentWeapon->timeShot);
  if (delay > 0) ticks = ticks.Delay(delay);
  // The burst may tick once more than there are cartridges, so a trigger held down ends in a
  // click. With 3 loaded there are 3 shots and a click; with 0 there is just the click. Letting go
  // ends the burst at its next tick.
  ticks.TakeWhile([this](std::int64_t) { return m_triggerPush.Value() == 1.f; })
      .Take(std::max(n, 0) + 1)
      .Subscribe([this](std::int64_t) { Shot(); })
      .AddTo(disShot);
}

void GameMode::Shot() {
  if (!m_currentWeapon) return;
  Weapon& w = *m_currentWeapon;
  if (w.typeWeapon != Weapon::TypeWeapon::pistol) DropHammer();
  // During a reload the weapon clicks even if cartridges remain.
  if (!m_isCanReload.Value() || LoadedCartridges() <= 0) {
    PlayOnce(WeaponNames::CLIP_EMPTY, RandomPitch());
    return;
  }
  const int index = WeaponIndex();
  if (!isEditMode.Value()) {
    if (touchPadWeapon) touchPadWeapon->RayShot();
    QuestManager::RegisterProgress(QuestManager::QuestType::Shoot, index, 1);
  }
  if (m_numEquipSilencer.Value() != 0)
    PlayOnce(KindPrefix() + WeaponNames::CLIP_SILENCER, RandomPitch());
  else
    PlayOnce(WeaponNames::ShotClip(index), RandomPitch());
  if (w.animator) w.animator->SetTrigger(WeaponNames::TRIGGER_SHOT);
  if (HandsManager* hands = HandsManager::Instance()) hands->SetTrigger(WeaponNames::TRIGGER_SHOT);
  // The shell leaves when the animation reports it, not at the moment of firing. The subscription
  // ends after one event, so a shot throws out one shell.
  OnNextAnimationEvent(
      WeaponNames::EVENT_SHELL, [this] { SpawnShell(); }, disEnable);
  CockHammer();
  w.PlayShotEffects(m_numEquipSilencer.Value() == 0);
  // Goes to the count of the mode in force, so practice at the workbench uses up none of the
  // range's cartridges.
  SetLoadedCartridges(LoadedCartridges() - 1);
}

int GameMode::LoadedCartridges() const {
  return isEditMode.Value() ? ammoFake.Value() : m_ammo.Value();
}

void GameMode::SetLoadedCartridges(int value) {
  if (isEditMode.Value())
    ammoFake.SetValue(value);
  else
    SetCurrentWeaponAmmo(value);
}

// Runs action at the next event with this name and then ends; clearing the bag cancels it. The
// name is kept as a pointer, so its text must live until the event arrives, as a string constant
// does.
void GameMode::OnNextAnimationEvent(const char* name, std::function<void()> action,
                                    tr::rx::SubscriptionBag& bag) {
  VAnimatorEvent::eventAnima()
      .Where([name](const std::string& e) { return e == name; })
      .First()
      .Subscribe([action = std::move(action)](const std::string&) { action(); })
      .AddTo(bag);
}

void GameMode::OfferCoinsForAdvert(int mode, int cost, int balance, const char* clipOnReward) {
  Setting* s = Setting::Instance();
  // Read once when the offer opens, so the amount paid out is the one given to the popup.
  const int reward = s && s->db ? s->db->coinForAds : 0;
  VAdsPopup::Init(mode, reward, cost, balance);
  VAdsPopup::eventOk()
      .First()
      .Subscribe([reward, clipOnReward](tr::rx::Unit) {
        if (Setting* holder = Setting::Instance()) {
          holder->COIN.SetValue(holder->COIN.Value() + reward);
          holder->SaveProgress();
        }
        QuestManager::RegisterProgress(QuestManager::QuestType::VideoAds, 1);
        if (clipOnReward) PlayOnce(clipOnReward);
      })
      .AddTo(VAdsPopup::disPopup);
}

void GameMode::OnReloadButton() {
  if (!m_currentWeapon) return;
  const int index = WeaponIndex();
  const auto& costs = m_isMagazine.Value() ? bulletCost2List : bulletCostList;
  const int cost = index >= 0 && index < static_cast<int>(costs.size()) ? costs[index].reload : 0;
  const bool edit = isEditMode.Value();
  // Pressing the button with a full weapon does nothing: this test comes before the quest progress
  // and the payment.
  if (LoadedCartridges() == Capacity()) return;
  if (!edit) {
    QuestManager::RegisterProgress(QuestManager::QuestType::Reload, 1);
    Setting* s = Setting::Instance();
    const int balance = s ? s->COIN.Value() : 0;
    // Having exactly the cost is enough. With 30 coins and a cost of 50 the advert is offered and
    // nothing is reloaded; with 50 the reload goes ahead and leaves 0.
    if (balance < cost) {
      OfferCoinsForAdvert(1, cost, balance, WeaponNames::CLIP_BUY);
      return;
    }
    if (s) s->COIN.SetValue(balance - cost);
  }
  Reload();
  isTrigger.SetValue(false);
}

void GameMode::Reload() {
  if (!m_currentWeapon) return;
  // Drops the handlers of an earlier reload, which would otherwise answer the events of this one
  // too.
  disAnimator.Clear();
  m_isCanReload.SetValue(false);
  Weapon& w = *m_currentWeapon;
  if (w.animator) w.animator->SetTrigger(WeaponNames::TRIGGER_RELOAD);
  if (HandsManager* hands = HandsManager::Instance()) hands->SetTrigger(WeaponNames::TRIGGER_RELOAD);
  VStateAnimator::SetStateValue(WeaponNames::ANIMATOR_HAMMER, 0.f);
  const std::string prefix = KindPrefix();
  auto once = [this](const char* name, std::function<void()> action) {
    OnNextAnimationEvent(name, std::move(action), disAnimator);
  };
  once(WeaponNames::EVENT_MAGAZINE, [this] { DropMagazine(); });
  if (w.isHammer) once(WeaponNames::EVENT_HAMMER, [this] { CockHammer(); });
  // The cartridges arrive only with this event, and only then may the weapon fire again.
  once(WeaponNames::EVENT_RELOAD, [this] {
    SetLoadedCartridges(Capacity());
    m_isCanReload.SetValue(true);
  });
  // The prefix is captured by value because these handlers outlive this call.
  once(WeaponNames::EVENT_MAGOUT, [prefix] { PlayOnce(prefix + WeaponNames::CLIP_MAGOUT); });
  once(WeaponNames::EVENT_MAGIN, [prefix] { PlayOnce(prefix + WeaponNames::CLIP_MAGIN); });
  once(WeaponNames::EVENT_SLIDER, [prefix] { PlayOnce(prefix + WeaponNames::CLIP_SLIDER); });
}

// The player paid for this reload: the magazine is full and the weapon ready, as the animation's
// last event would have left it.
void GameMode::CompletePendingReload() {
  if (m_isCanReload.Value() || !m_currentWeapon) return;
  // Cancelled first, so that no late event of this animation reloads the weapon that comes next.
  disAnimator.Clear();
  if (m_currentWeapon->isHammer) CockHammer();
  SetLoadedCartridges(Capacity());
  m_isCanReload.SetValue(true);
}

void GameMode::ShowReloadLock(bool canReload) {
  // A button whose image takes no raycasts cannot be pressed, which keeps a second reload from
  // being started and paid for during the first.
  for (std::string_view name : RELOAD_BUTTONS)
    if (tr::ui::Image* image = ButtonImage(name)) image->raycastTarget = canReload;
}

// An edit-mode reload holds the weapon still, whatever its animation does to it.
void GameMode::HoldWeaponStillWhileReloading() {
  if (!isEditMode.Value() || m_isCanReload.Value() || !m_currentWeapon) return;
  m_currentWeapon->transform().SetLocalPose(m_editModeReloadLocalPosition, glm::quat(1.f, 0.f, 0.f, 0.f));
}

void GameMode::OnMagazineChange(bool fitted) {
  if (!m_currentWeapon) return;
  Weapon& w = *m_currentWeapon;
  if (w.magazineObj)
    if (auto* mesh = w.magazineObj->GetComponent<tr::MeshRenderer>()) mesh->SetEnabled(!fitted);
  // The practice count is refilled to the new capacity, but the range's count is only kept or cut.
  // With ammo 20 and ammoPlus 30, a count of 25 stays 25 while the larger magazine is on and
  // becomes 20 when it comes off.
  if (fitted) {
    ammoFake.ForceNotify(w.ammoPlus);
    SetCurrentWeaponAmmo(CurrentWeaponAmmo());
  } else {
    ammoFake.ForceNotify(w.ammo);
    SetCurrentWeaponAmmo(std::min(CurrentWeaponAmmo(), w.ammo));
  }
}

void GameMode::ShowAmmo(const char* textName, int value) {
  if (VTextValue* text = VTextValue::FindText(textName))
    text->valueString.SetValue(std::to_string(value) + "/" + std::to_string(Capacity()));
}

}  // namespace tenring
