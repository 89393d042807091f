/*
 * Runs the weapon in use, from a finger on the trigger to the shot, the ejected shell and the
 * reload. SetStart takes up the chosen weapon, fits its stored parts and publishes their state,
 * while rx ties the reactive values to their handlers. A change of isTrigger starts the trigger
 * travel, triggerPush reaching 1 calls TriggerDown, and that leads to Shot, which spends a
 * cartridge or only clicks. Animation events finish what Shot and Reload begin. Edit mode counts
 * cartridges in ammoFake; fire mode counts them in ammo, backed by ammoCache for each weapon, and
 * charges coins for a reload.
 */
#include "weapon/GameMode.h"

#include <algorithm>
#include <functional>

#include "ads/VAdsPopup.h"
#include "controls/TouchPadWeapon.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/rx/FrameSources.h"
#include "platform/ui/EventTrigger.h"
#include "progress/Setting.h"
#include "progress/SingletonLookup.h"
#include "progress/VButton.h"
#include "progress/VLab.h"
#include "progress/VTextValue.h"
#include "quests/QuestManager.h"
#include "range/VSound.h"
#include "ui/VAnimatorEvent.h"
#include "ui/VStateAnimator.h"
#include "progress/GameBase.h"
#include "weapon/HandsManager.h"

namespace tenring {
namespace {

constexpr float TRIGGER_TICK = 0.01f;
constexpr float SHELL_LIFETIME = 5.f;
constexpr float MAGAZINE_LIFETIME = 2.f;

float R(float a, float b) { return tr::Random::Range(a, b); }
float RandomPitch() { return R(0.8f, 1.2f); }

// Every sound of the cycle: not looped, unique, destroyed with the scene.
void PlayOnce(const std::string& clip, float pitch = 1.f) { VSound::Play(clip, false, true, true, pitch); }

// The image of the first button with this name, or nullptr.
tr::ui::Image* ButtonImage(std::string_view name) {
  VButton* b = VButton::GetButton(name, 0);
  return b ? b->image() : nullptr;
}

// The hammer value runs from 1 to 0 when the trigger is pulled, and from 0 back to 1 after a shot.
void Hammer(float time, float start, float end) { VStateAnimator::PlayAnima("hammer", time, start, end); }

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
  return FindInstance(cache);
}

// ---------------------------------------------------------------- lifecycle

void GameMode::OnEnable() {
  disAnimator.Clear();
  disShot.Clear();
  // With the cache empty, each weapon starts with a full magazine again on its next use in fire
  // mode.
  ammoCache.clear();
  // Set before SetStart, which reads the mode to decide whether the hands are hidden or given the
  // weapon.
  isEditMode.SetValue(true);
  isCanReload.SetValue(true);
  SetStart();
  rx();
  if (modeCanvasGroup.size() > 1 && modeCanvasGroup[1]) {
    modeCanvasGroup[1]->blocksRaycasts = false;
    modeCanvasGroup[1]->alpha = 0.f;
  }
  if (touchPadWeapon) touchPadWeapon->object().SetActive(false);
  isTrigger.SetValue(false);
  VSound::Play("fon", true, true, true, 1.f);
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

void GameMode::rx() {
  VButton::onClick()
      .Where([](VButton* b) { return b->nameObject == "reload_edit" || b->nameObject == "reload_fire"; })
      .Subscribe([this](VButton*) { OnReloadButton(); })
      .AddTo(disEnable);
  ammo.Subscribe([this](int v) { ShowAmmo("ammo_fire", v); }).AddTo(disEnable);
  ammoFake.Subscribe([this](int v) { ShowAmmo("ammo_edit", v); }).AddTo(disEnable);

  // The "shot" button pulls the trigger fully at once; its release lets go a frame later.
  if (tr::ui::Image* shot = ButtonImage("shot")) {
    auto& events = tr::ui::EventTrigger::Of(shot->object());
    // The connections are kept in shotConnections because they are scoped: OnDisable ends them by
    // clearing the list.
    shotConnections.emplace_back(events.onPointerDown.Connect([this](const tr::ui::PointerEventData&) { PressShot(); }));
    shotConnections.emplace_back(events.onPointerUp.Connect([this](const tr::ui::PointerEventData&) { ReleaseShot(); }));
  }

  isTrigger.Subscribe([this](bool pressed) { TriggerTravel(pressed); }).AddTo(disEnable);
  triggerPush
      .Subscribe([this](float v) {
        VStateAnimator::SetStateValue("trigger", v);
        // The exact comparison holds because the travel is clamped at 1 and PressShot writes 1
        // itself. A partial pull, say 0.8, moves the trigger but fires nothing.
        if (v == 1.f) TriggerDown();
      })
      .AddTo(disEnable);
  isCanReload
      .Subscribe([](bool can) {
        for (const char* name : {"reload_edit", "reload_fire"})
          if (tr::ui::Image* image = ButtonImage(name)) image->raycastTarget = can;
      })
      .AddTo(disEnable);
  isMagazine.Subscribe([this](bool fitted) { OnMagazineChange(fitted); }).AddTo(disEnable);

  // An edit-mode reload holds the weapon still, whatever its animation does to it.
  tr::rx::EveryAfterUpdate()
      .Subscribe([this](std::int64_t) {
        if (!isEditMode.Value() || isCanReload.Value() || !currentWeapon) return;
        currentWeapon->transform().SetLocalPose(editModeReloadLocalPosition, glm::quat(1.f, 0.f, 0.f, 0.f));
      })
      .AddTo(disEnable);
}

// isTrigger goes first and starts the gradual travel; writing 1 straight after it fires at once,
// and the ticker then stops because its target is already reached.
void GameMode::PressShot() {
  isTrigger.SetValue(true);
  triggerPush.SetValue(1.f);
}

// The extra frame keeps the trigger held for a moment even when a tap is pressed and released
// within one frame. The release then travels through isTrigger, and triggerPush falling from 1
// ends automatic fire.
void GameMode::ReleaseShot() {
  tr::rx::TimerFrame(1).Subscribe([this](std::int64_t) { isTrigger.SetValue(false); }).AddTo(disEnable);
}

// ---------------------------------------------------------------- weapon and parts

int GameMode::WeaponIndex() {
  auto gb = GameBase::Shared();
  return gb ? gb->choose : 0;
}

// Depends on isMagazine, so after a change of weapon the result is right only once CheckMagazine
// has run.
int GameMode::Capacity() const {
  if (!currentWeapon) return 0;
  return isMagazine.Value() ? currentWeapon->ammoPlus : currentWeapon->ammo;
}

Weapon::Parts GameMode::GetPartWeapon(GroupPart groupPart, int id) const {
  const Weapon::Parts* p = currentWeapon ? currentWeapon->FindPart(groupPart, id) : nullptr;
  return p ? *p : Weapon::Parts{};
}

// Works in two steps: the group and id give a position in partList, and the weapon's stored list
// is searched for that position. If the part is entry 4 of the catalogue, the record must contain
// 4, so reordering partList changes which parts the saved records mean.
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
  if (!currentWeapon) return;
  for (const Weapon::Parts& p : currentWeapon->partsList)
    if (p.mainObj) p.mainObj->SetActive(IsEquipPart(p.groupPart, p.id));
  CheckSilencer();
  CheckLaser();
  CheckMagazine();
  CheckScope();
}

// For the scopes, firstId is 0: id 0 fitted gives 1, id 1 fitted gives 2, both give 1 and neither
// gives 0.
int GameMode::EquippedOfPair(GroupPart groupPart, int firstId) const {
  return IsEquipPart(groupPart, firstId) ? 1 : IsEquipPart(groupPart, firstId + 1) ? 2 : 0;
}

// The Check methods notify even when the number is unchanged, since after a change of weapon the
// same number applies to a different model.
void GameMode::CheckSilencer() { numEquipSilencer.ForceNotify(EquippedOfPair(GroupPart::silencer, 0)); }

void GameMode::CheckLaser() {
  // The pair of laser ids depends on the kind of weapon, so the lower one is asked for here, where
  // the silencer and scope pairs start at 0.
  const int low = currentWeapon ? Weapon::FirstLaserId(currentWeapon->typeWeapon) : 0;
  numEquipLaser.ForceNotify(EquippedOfPair(GroupPart::laser, low));
}

void GameMode::CheckMagazine() { isMagazine.ForceNotify(IsEquipPart(GroupPart::magazine, 0)); }

void GameMode::CheckScope() {
  // The extra objects of both scope slots are shown only while no scope is fitted.
  const int scope = EquippedOfPair(GroupPart::scope, 0);
  for (int i = 0; i < 2; ++i)
    for (const auto& o : GetPartWeapon(GroupPart::scope, i).dopObjList)
      if (o) o->SetActive(scope == 0);
  numEquipScope.ForceNotify(scope);
}

void GameMode::EquipCamo() {}

// Takes up the weapon that WeaponIndex gives, so a caller sets the choice first. It also serves to
// set up the same weapon again after a change of mode.
void GameMode::SetStart() {
  if (currentWeapon) currentWeapon->SetFree(mainWeaponTrans ? &mainWeaponTrans->transform() : nullptr);
  const int index = WeaponIndex();
  if (index < 0 || index >= static_cast<int>(weaponList.size()) || !weaponList[index]) {
    tr::LogError("GameMode: no weapon " + std::to_string(index) + " in weaponList");
    return;
  }
  // Must come before EquipParts: the part checks, Capacity and the cartridge count all read
  // currentWeapon.
  currentWeapon = weaponList[index];
  for (auto& w : weaponList)
    if (w) w->object().SetActive(w == currentWeapon);
  EquipParts();
  EquipCamo();
  isLaser.SetValue(false);
  isLight.SetValue(false);
  Hammer(2 * timeBitHammer, 0.f, 1.f);
  if (mainWeaponTrans) mainWeaponTrans->transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  // The position at which an edit-mode reload holds the weapon, read here before a reload
  // animation can move it.
  editModeReloadLocalPosition = currentWeapon->transform().localPosition();
  HandsManager* hands = HandsManager::Instance();
  if (isEditMode.Value()) {
    if (hands) hands->Hide();
  } else {
    if (touchPadWeapon) {
      const bool aim = touchPadWeapon->isAim.Value();
      // Sends the aim again without changing it, so that its subscribers also act for the weapon
      // just taken up.
      touchPadWeapon->isAim.ForceNotify(aim);
      if (aim) touchPadWeapon->FinalizeAim();
    }
    if (hands) hands->ShowAndObtain(*currentWeapon, index == 3 ? index : 0);
  }
  ammo.ForceNotify(CurrentWeaponAmmo());
}

// ---------------------------------------------------------------- firing cycle

int GameMode::CurrentWeaponAmmo() {
  if (!currentWeapon) return 0;
  // try_emplace inserts the full capacity only on the first use of a weapon. One left with 5 of 12
  // cartridges still has 5 when it is chosen again.
  return ammoCache.try_emplace(currentWeapon.Get(), Capacity()).first->second;
}

void GameMode::SetCurrentWeaponAmmo(int value) {
  if (currentWeapon) ammoCache[currentWeapon.Get()] = value;
  // Notifies even for an equal count, because the counter also prints the capacity, which may have
  // changed.
  ammo.ForceNotify(value);
}

std::string GameMode::KindPrefix() const {
  if (!currentWeapon) return "pist";
  switch (currentWeapon->typeWeapon) {
    case Weapon::TypeWeapon::smg: return "smg";
    case Weapon::TypeWeapon::rifl: return "rif";
    default: return "pist";
  }
}

void GameMode::TriggerTravel(bool pressed) {
  // Ends the previous travel, so that a press and a release never move the trigger against each
  // other.
  disTrigger.Clear();
  const float target = pressed ? 1.f : 0.f;
  tr::rx::Timer(0.0, TRIGGER_TICK)
      .TakeWhile([this, target](std::int64_t) { return triggerPush.Value() != target; })
      .Subscribe([this, pressed](std::int64_t) {
        // A release has no gradual travel: the first tick drops the value to 0.
        if (!pressed) {
          triggerPush.SetValue(0.f);
          return;
        }
        // With the default 0.05 and a tick of 0.01, each step adds 1 / (0.05 / 0.01) = 0.2, so a
        // full pull takes about five ticks. A time of 0 pulls fully on the first tick.
        if (timePushTrigger == 0.f)
          triggerPush.SetValue(1.f);
        else
          triggerPush.SetValue(std::clamp(triggerPush.Value() + 1.f / (timePushTrigger / TRIGGER_TICK), 0.f, 1.f));
      })
      .AddTo(disTrigger);
}

void GameMode::TriggerDown() {
  if (!currentWeapon) return;
  const bool edit = isEditMode.Value();
  // In edit mode the shot waits for as long as the hammer takes to fall; in fire mode it has no
  // delay.
  const double delay = edit ? timeBitHammer : 0.0;
  if (currentWeapon->typeWeapon == Weapon::TypeWeapon::pistol) {
    VStateAnimator::SetStateValue("hammer", 1.f);
    Hammer(timeBitHammer, 1.f, 0.f);
    // Not tied to the component's life: a pull always ends in a shot or a click, unless the
    // game mode itself is gone by then.
    auto self = SelfAs<GameMode>();
    tr::rx::Timer(delay).Subscribe([self](std::int64_t) {
      if (self) self->Shot();
    });
    return;
  }
  // Ends the stream of an earlier pull, so that two streams never fire together.
  disShot.Clear();
  // One tick more than the cartridges loaded: with 3 there are up to 4 ticks, three shots and a
  // closing click on the empty magazine. With none there is just the click. The trigger is checked
  // after the delay, so letting go during it fires nothing.
  const int n = LoadedCartridges();
  auto ticks = tr::rx::Timer(0.0, currentWeapon->timeShot);
  if (delay > 0) ticks = ticks.Delay(delay);
  ticks.TakeWhile([this](std::int64_t) { return triggerPush.Value() == 1.f; })
      .Take(std::max(n, 0) + 1)
      .Subscribe([this](std::int64_t) { Shot(); })
      .AddTo(disShot);
}

void GameMode::Shot() {
  if (!currentWeapon) return;
  Weapon& w = *currentWeapon;
  // For a pistol, TriggerDown has already dropped the hammer.
  if (w.typeWeapon != Weapon::TypeWeapon::pistol) Hammer(timeBitHammer, 1.f, 0.f);
  // A pull during a reload also ends in the click, and spends no cartridge.
  if (!isCanReload.Value() || LoadedCartridges() <= 0) {
    PlayOnce("atch_mag_empty", RandomPitch());
    return;
  }
  const int index = WeaponIndex();
  if (!isEditMode.Value()) {
    if (touchPadWeapon) touchPadWeapon->RayShot();
    QuestManager::RegisterProgress(QuestManager::QuestType::Shoot, index, 1);
  }
  // A silenced shot takes its sound from the kind of weapon, such as "smg_silencer"; a loud one
  // takes it from the weapon itself, so index 0 plays "wp_01_shot".
  if (numEquipSilencer.Value() != 0)
    PlayOnce(KindPrefix() + "_silencer", RandomPitch());
  else
    PlayOnce("wp_0" + std::to_string(index + 1) + "_shot", RandomPitch());
  if (w.animator) w.animator->SetTrigger("isShot");
  if (HandsManager* hands = HandsManager::Instance()) hands->SetTrigger("isShot");
  OnNextAnimationEvent("shell", [this] { SpawnShell(); }, disEnable);
  Hammer(2 * timeBitHammer, 0.f, 1.f);
  w.PlayShotEffects(numEquipSilencer.Value() == 0);
  SetLoadedCartridges(LoadedCartridges() - 1);
}

int GameMode::LoadedCartridges() const { return isEditMode.Value() ? ammoFake.Value() : ammo.Value(); }

void GameMode::SetLoadedCartridges(int value) {
  if (isEditMode.Value())
    ammoFake.SetValue(value);
  else
    SetCurrentWeaponAmmo(value);
}

// First ends the subscription after one matching event. The name is captured as a pointer, so it
// must outlive the subscription; the callers pass string literals.
void GameMode::OnNextAnimationEvent(const char* name, std::function<void()> action, tr::rx::SubscriptionBag& bag) {
  VAnimatorEvent::eventAnima()
      .Where([name](const std::string& e) { return e == name; })
      .First()
      .Subscribe([action = std::move(action)](const std::string&) { action(); })
      .AddTo(bag);
}

void GameMode::SpawnShell() {
  if (!currentWeapon || !currentWeapon->shellPath) return;
  const Weapon& w = *currentWeapon;
  tr::Object* shell = VLab::spawnObj(shellObj, &w.shellPath->transform());
  if (!shell) return;
  // Detached, so that the shell does not follow the weapon while it flies.
  shell->transform().SetParent(nullptr, true);
  const bool pistol = w.typeWeapon == Weapon::TypeWeapon::pistol;
  if (tr::Object* model = VLab::findChildObj(&shell->transform(), pistol ? "shell_handgun_2" : "shell_rifle_2"))
    model->SetActive(true);
  // These are fixed axes, not turned with the weapon. A pistol throws its shell mostly upwards,
  // the other kinds mostly sideways. A negative factor on back points forward: back * -5 is (0, 0,
  // 5).
  const glm::vec3 up(0, 1, 0), right(1, 0, 0), left(-1, 0, 0), back(0, 0, -1);
  glm::vec3 v;
  if (pistol) {
    v = up * R(25, 50);
    v += right * R(0, 20);
    v += back * R(-5, 0);
  } else {
    v = up * R(-10, 10);
    v += (WeaponIndex() == 3 ? left : right) * R(25, 50);
    v += back * R(-10, 10);
  }
  glm::vec3 spin;
  // Each draw has its own statement, because C++ leaves the order of calls within one expression
  // open.
  spin.x = R(-10, 10);
  spin.y = R(-10, 10);
  spin.z = R(-10, 10);
  if (auto* body = shell->GetComponent<tr::Rigidbody>()) {
    body->SetVelocity(v);
    body->SetAngularVelocity(spin);
  }
  tr::Destroy(shell, SHELL_LIFETIME);
}

void GameMode::OnReloadButton() {
  if (!currentWeapon) return;
  const int index = WeaponIndex();
  const auto& costs = isMagazine.Value() ? bulletCost2List : bulletCostList;
  const int cost = index >= 0 && index < static_cast<int>(costs.size()) ? costs[index].reload : 0;
  const bool edit = isEditMode.Value();
  // A full magazine returns before anything is charged or counted.
  if (LoadedCartridges() == Capacity()) return;
  if (!edit) {
    QuestManager::RegisterProgress(QuestManager::QuestType::Reload, 1);
    Setting* s = Setting::Instance();
    const int balance = s ? s->COIN.Value() : 0;
    if (balance < cost) {
      const int reward = s && s->db ? s->db->coinForAds : 0;
      // The advert pays coins but does not reload. With a cost of 50, a balance of 30 and a reward
      // of 100, the balance becomes 130, and a second press of the button then pays and leaves 80.
      VAdsPopup::Init(1, reward, cost, balance);
      VAdsPopup::eventOk()
          .First()
          .Subscribe([reward](tr::rx::Unit) {
            // The handler looks the settings up again and adds to the balance of that moment. It
            // holds nothing of the game mode, as it lives in the popup's bag.
            if (Setting* holder = Setting::Instance()) {
              holder->COIN.SetValue(holder->COIN.Value() + reward);
              holder->SaveProgress();
            }
            QuestManager::RegisterProgress(QuestManager::QuestType::VideoAds, 1);
            PlayOnce("but_buy");
          })
          .AddTo(VAdsPopup::disPopup);
      return;
    }
    if (s) s->COIN.SetValue(balance - cost);
  }
  Reload();
  // Lets go of the trigger, so that automatic fire does not run on into the reload.
  isTrigger.SetValue(false);
}

void GameMode::Reload() {
  if (!currentWeapon) return;
  // Drops handlers left over from an earlier reload, which would otherwise answer the events of
  // this one too.
  disAnimator.Clear();
  // Locks the reload buttons and turns shots into clicks until the "reload" event below. An
  // animation that never sends that event leaves the lock on.
  isCanReload.SetValue(false);
  Weapon& w = *currentWeapon;
  if (w.animator) w.animator->SetTrigger("isReload");
  if (HandsManager* hands = HandsManager::Instance()) hands->SetTrigger("isReload");
  VStateAnimator::SetStateValue("hammer", 0.f);
  const std::string prefix = KindPrefix();
  auto once = [this](const char* name, std::function<void()> action) {
    OnNextAnimationEvent(name, std::move(action), disAnimator);
  };
  once("magazine", [this] { DropMagazine(); });
  if (w.isHammer) once("hammer", [this] { Hammer(2 * timeBitHammer, 0.f, 1.f); });
  once("reload", [this] {
    // The capacity is read when the event arrives, and the magazine is filled before the lock is
    // lifted.
    SetLoadedCartridges(Capacity());
    isCanReload.SetValue(true);
  });
  // The prefix is captured by value, since these handlers run after Reload has returned.
  once("magout", [prefix] { PlayOnce(prefix + "_magout"); });
  once("magin", [prefix] { PlayOnce(prefix + "_magin"); });
  once("slider", [prefix] { PlayOnce(prefix + "_slider"); });
}

void GameMode::DropMagazine() {
  if (!currentWeapon || !currentWeapon->magazineObj) return;
  tr::Object& original = *currentWeapon->magazineObj;
  tr::Object* copy = VLab::spawnObj(original, &original.transform());
  if (!copy) return;
  copy->transform().SetParent(nullptr, true);
  // The copy falls on its own: it needs a shape, which the magazine on the weapon does not have.
  if (!copy->GetComponent<tr::Collider>()) {
    auto* box = copy->AddComponent<tr::BoxCollider>();
    // Without a mesh renderer on the copy, the box keeps its default size.
    if (auto* mesh = copy->GetComponent<tr::MeshRenderer>()) box->SetSize(mesh->size);
  }
  auto* body = copy->AddComponent<tr::Rigidbody>();
  const glm::vec3 up(0, 1, 0), right(1, 0, 0), forward(0, 0, 1);
  glm::vec3 spin = up * R(-5, 5);
  spin += right * R(-5, 5);
  spin += forward * R(-5, 5);
  body->SetAngularVelocity(spin);
  tr::Destroy(copy, MAGAZINE_LIFETIME);
}

void GameMode::OnMagazineChange(bool fitted) {
  if (!currentWeapon) return;
  Weapon& w = *currentWeapon;
  if (w.magazineObj)
    if (auto* mesh = w.magazineObj->GetComponent<tr::MeshRenderer>()) mesh->SetEnabled(!fitted);
  if (fitted) {
    // The practice magazine is refilled to the new capacity on either change.
    ammoFake.ForceNotify(w.ammoPlus);
    SetCurrentWeaponAmmo(CurrentWeaponAmmo());
  } else {
    ammoFake.ForceNotify(w.ammo);
    // Taking the larger magazine off caps the count: with ammo at 12, 18 cartridges become 12,
    // while 5 stay 5. Fitting it adds none.
    SetCurrentWeaponAmmo(std::min(CurrentWeaponAmmo(), w.ammo));
  }
}

void GameMode::ShowAmmo(const char* textName, int value) {
  if (VTextValue* text = VTextValue::FindText(textName))
    text->valueString.SetValue(std::to_string(value) + "/" + std::to_string(Capacity()));
}

}  // namespace tenring
