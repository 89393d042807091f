/*
 * Sends advert requests to AdvertisingSystem, choosing between native and interstitial by the
 * store name read once in OnCreate, and carries a reward from request to payout. ShowRewardPanel
 * stores an action in onReward, ADShowReward asks the activity for a view, and the answer returns
 * through ReceiveMessage to ReceiveRewardFromAndroid, which may run the action and sets the time
 * scale to 1. The reward and loop dialogs are found under this object's transform on first use,
 * cached, and have their buttons wired at that moment.
 */
#include "ads/AdEmpty.h"

#include "ads/AdsNames.h"
#include "ads/AdvertisingSystem.h"
#include "platform/bridge/AndroidBridge.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tenring {

AdEmpty* AdEmpty::Instance() {
  return instance.Get();
}

void AdEmpty::OnCreate() {
  tr::LogInfo("AdEmpty: Awake");
  // A later copy leaves before it touches instance or platform, so the values set by the first
  // copy stand.
  if (AdEmpty* other = Instance(); other && other != this) {
    tr::LogInfo("销毁自身");
    tr::Destroy(&object());
    return;
  }
  tr::LogInfo("赋值自身instance");
  instance = SelfAs<AdEmpty>();
  tr::KeepAcrossLoads(&object());
  platform = platformName::VIVO;  // settled once, here, for the run
  // The lookup can throw, and a name other than these three matches no line; in both cases the
  // value set above stays.
  try {
    const std::string name =
        tr::bridge::AndroidBridge::StaticString(AdsNames::ACTIVITY_CLASS, AdsNames::PLATFORM_NAME_FIELD);
    if (name == "MI") platform = platformName::MI;
    if (name == "VIVO") platform = platformName::VIVO;
    if (name == "OPPO") platform = platformName::OPPO;
  } catch (...) {
    // No store named: the app behaves as on VIVO.
  }
}

void AdEmpty::OnStart() {
  // A copy rejected in OnCreate must not switch the log or run Init, should its start still come.
  if (Instance() != this) return;
  if (!keepLogging) tr::Log::SetEnabled(false);
  Init();
}

void AdEmpty::OnDestroy() {
  if (Instance() == this) CancelReward();
}

// Only the reward method uses text. An unknown name changes nothing and returns false.
bool AdEmpty::ReceiveMessage(std::string_view method, const std::string& text) {
  if (method == AdsNames::RECEIVE_REWARD) {
    ReceiveRewardFromAndroid(text);
    return true;
  }
  if (method == AdsNames::SET_AD_TAG) {
    SetAdTagToTrue();
    return true;
  }
  return false;
}

// ---- forwarding ----
void AdEmpty::ADShowKaiPing() {
  AdvertisingSystem::ADShowKaiPing();
}
void AdEmpty::ADShowBanner() {
  AdvertisingSystem::ADShowBanner();
}
void AdEmpty::ADShowNative_IntervalTime() {
  AdvertisingSystem::ADShowNative_IntervalTime();
}
void AdEmpty::ADShowNative_IntervalNumber() {
  AdvertisingSystem::ADShowNative_IntervalNumber();
}
void AdEmpty::ADShowQuit() {
  AdvertisingSystem::ADShowQuit();
}
void AdEmpty::ADShowMoreExciting() {
  AdvertisingSystem::ADShowMoreExciting();
}
void AdEmpty::ADShowMobileType() {
  AdvertisingSystem::ADShowMobileType();
}
void AdEmpty::YinSiZhengCe() {
  AdvertisingSystem::YinSiZhengCe();
}
void AdEmpty::ADShowKaiPing_Static() {
  AdvertisingSystem::ADShowKaiPing();
}
void AdEmpty::ADShowBanner_Static() {
  AdvertisingSystem::ADShowBanner();
}
void AdEmpty::ADShowNative_IntervalTime_Static() {
  AdvertisingSystem::ADShowNative_IntervalTime();
}
void AdEmpty::ADShowNative_IntervalNumber_Static() {
  AdvertisingSystem::ADShowNative_IntervalNumber();
}
void AdEmpty::ADShowQuit_Static() {
  AdvertisingSystem::ADShowQuit();
}
void AdEmpty::ADShowMoreExciting_Static() {
  AdvertisingSystem::ADShowMoreExciting();
}
void AdEmpty::ADShowMobileType_Static() {
  AdvertisingSystem::ADShowMobileType();
}
void AdEmpty::YinSiZhengCe_Static() {
  AdvertisingSystem::YinSiZhengCe();
}
void AdEmpty::ADShowNative_Static() {
  AdvertisingSystem::ADShowNative();
}
void AdEmpty::ADShowChaPing_Static() {
  AdvertisingSystem::ADShowChaPing();
}

// Calls in this class pass "Reward", the one text ReceiveRewardFromAndroid pays for. When the
// activity does not take the call, the failure is answered before this returns, so a caller that
// stops time has to do so first.
void AdEmpty::ADShowReward(const std::string& award) {
  AdTag = true;
  // No SDK to answer: the view has failed, and a game paused for it must wake.
  if (!AdvertisingSystem::ADShowReward(award)) ReceiveRewardFromAndroid("fail: no advert SDK");
}

// With apply false, VIVO and OPPO get only the log line. ShowLoopDialog passes true, so its advert
// is requested on every store.
void AdEmpty::ADShowNative(bool apply) {
  if (platform == platformName::MI || apply) {
    AdvertisingSystem::ADShowNative();
    return;
  }
  tr::LogInfo("非小米平台，原生已禁用");
}

void AdEmpty::ADShowChaPing() {
  if (platform != platformName::OPPO) {
    AdvertisingSystem::ADShowChaPing();
    return;
  }
  // The native advert itself: OPPO's interstitial slot is a native one, whatever the MI rule says.
  AdvertisingSystem::ADShowNative();
  tr::LogInfo("OPPO平台插屏自动转化为原生");
}

// ---- the reward round trip ----
void AdEmpty::ShowRewardPanel(const std::string& dialog, std::function<void()> action, tr::Component* owner) {
  // The action and its owner are stored before a view is requested, so the answer finds them in
  // place. A new request replaces one that is still pending.
  onReward = std::move(action);
  // An empty reference looks the same whether no owner was given or the owner has died; this flag
  // tells the two apart.
  rewardOwned = owner != nullptr;
  rewardOwner = owner ? owner->Self() : tr::Ref<tr::Component>();
  if (dialog.empty()) {
    ADShowReward("Reward");
    return;
  }
  // DialogText goes through RewardDialog, so the first use also wires the Yes and No buttons. From
  // here the view waits for Btn_Yes.
  if (tr::ui::Text* text = DialogText()) text->text = dialog;
  if (tr::Object* d = RewardDialog()) d->SetActive(true);
}

void AdEmpty::ShowRewardPanel(const std::string& dialog) {
  // An empty action rather than null: RewardPending stays true while the view is out, and the
  // answer takes the same path as a real reward.
  onReward = [] {};
  rewardOwned = false;
  if (tr::ui::Text* text = DialogText()) text->text = dialog;
  if (tr::Object* d = RewardDialog()) d->SetActive(true);
  ADShowReward("Reward");
}

// Pays only for the exact text "Reward" while an action is stored. "fail: no advert SDK" runs
// nothing but still reaches the last line, so a game stopped by Btn_Yes moves again after a failed
// view.
void AdEmpty::ReceiveRewardFromAndroid(const std::string& rewardIndex) {
  if (rewardIndex.find("fail") == std::string::npos && rewardIndex == "Reward" && onReward) {
    // Taken out first: the action may start another view, and a caller that went away gets nothing.
    auto action = std::move(onReward);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly to make
    // RewardPending false.
    onReward = nullptr;
    // Worked out before rewardOwned is reset; a request made without an owner never counts as
    // abandoned.
    const bool ownerGone = rewardOwned && !rewardOwner;
    rewardOwned = false;
    if (!ownerGone) action();
  }
  // Comes after the action, so a time scale the action sets during its call is overwritten with 1.
  tr::Time::SetTimeScale(1.f);
}

void AdEmpty::CancelReward() {
  onReward = nullptr;
  rewardOwned = false;
}

void AdEmpty::ShowLoopDialog() {
  const tr::Scene* scene = tr::Engine::Get().GetActiveScene();
  // The scene with build index 0 gets neither the advert nor the dialog.
  if (scene && scene->buildIndex() != 0) {
    ADShowNative(true);
    if (tr::Object* d = LoopDialog()) d->SetActive(true);
  }
}

void AdEmpty::Input(tr::Object* panel) {
  if (panel) StartRoutine(DelayShow(panel->Self()));
}

// The panel may be destroyed during the wait, so the reference is tested again before hiding it.
// The wait uses real time because Btn_Yes can set the time scale to 0.
tr::Routine AdEmpty::DelayShow(tr::Ref<tr::Object> panel) {
  if (panel) panel->SetActive(true);
  co_await tr::WaitSecondsRealtime{2.f};
  if (panel) panel->SetActive(false);
}

// ---- the dialogs ----
void AdEmpty::Btn_Yes() {
  // Time must stop before the view is requested: a failed request is answered inside ADShowReward
  // and sets the scale back to 1. In the other order the game would stay stopped.
  tr::Time::SetTimeScale(0.f);
  if (tr::Object* d = RewardDialog()) d->SetActive(false);
  ADShowReward("Reward");
}

void AdEmpty::Btn_No() {
  if (tr::Object* d = RewardDialog()) d->SetActive(false);
  ADShowChaPing();
}

void AdEmpty::Btn_YesLoop() {
  tr::Time::SetTimeScale(0.f);
  if (tr::Object* d = LoopDialog()) d->SetActive(false);
  // Replaces an action left from an earlier request, so a view started from the loop dialog does
  // not pay it out.
  onReward = [] {};
  rewardOwned = false;
  ADShowReward("Reward");
}

void AdEmpty::Btn_NoLoop() {
  if (tr::Object* d = LoopDialog()) d->SetActive(false);
  ADShowChaPing();
}

void AdEmpty::Btn_DisableShowBanner() {
  tr::LogInfo("DisableShowBanner");
  AdvertisingSystem::CallActivity("DisableShowBanner");
}

void AdEmpty::Btn_EnableShowBanner() {
  tr::LogInfo("EnableShowBanner");
  AdvertisingSystem::CallActivity("EnableShowBanner");
}

void AdEmpty::Btn_CloseNativeAd() {
  tr::LogInfo("CloseNativeAd");
  // The activity's method is named differently from the logged line.
  AdvertisingSystem::CallActivity("DestroyNativeAd");
}

tr::Object* AdEmpty::Dialog(tr::Ref<tr::Object>& cache, const char* path, void (AdEmpty::*no)(),
                            void (AdEmpty::*yes)()) {
  // The early return keeps the buttons from being connected twice. Once the cached object is gone,
  // the next call searches again and wires the new one.
  if (cache) return cache.Get();
  tr::Transform* t = transform().Find(path);
  if (!t) {
    tr::LogWarning(std::string("AdEmpty: no dialog at ") + path);
    return nullptr;
  }
  cache = t->object().Self();
  const auto wire = [&](const char* name, void (AdEmpty::*handler)()) {
    // A missing button, or a child without a Button component, is passed over and the dialog is
    // still returned.
    if (tr::Transform* b = t->Find(name))
      if (auto* button = b->object().GetComponent<tr::ui::Button>())
        button->onClick.Connect([self = SelfAs<AdEmpty>(), handler] {
          if (AdEmpty* a = self.Get()) (a->*handler)();
        });
  };
  wire(AdsNames::BUTTON_NO, no);
  wire(AdsNames::BUTTON_YES, yes);
  return cache.Get();
}

tr::Object* AdEmpty::LoopDialog() {
  return Dialog(loopDialog, AdsNames::LOOP_DIALOG, &AdEmpty::Btn_NoLoop, &AdEmpty::Btn_YesLoop);
}

tr::Object* AdEmpty::RewardDialog() {
  return Dialog(rewardDialog, AdsNames::REWARD_DIALOG, &AdEmpty::Btn_No, &AdEmpty::Btn_Yes);
}

// Only a text that was found is cached; after a miss the next call searches again.
tr::ui::Text* AdEmpty::DialogText() {
  if (dialogText) return dialogText.Get();
  tr::Object* dialog = RewardDialog();
  tr::Transform* t = dialog ? dialog->transform().Find(AdsNames::TEXT_DIALOG) : nullptr;
  auto* text = t ? t->object().GetComponent<tr::ui::Text>() : nullptr;
  if (text) dialogText = text->SelfAs<tr::ui::Text>();
  return text;
}

// A child of this object wins over a tagged object elsewhere. If neither exists the result is
// null, and the next call tries again.
tr::Object* AdEmpty::m_Canvas() {
  if (canvas) return canvas.Get();
  if (tr::Transform* t = transform().Find(AdsNames::CUSTOM_CANVAS))
    canvas = t->object().Self();
  else if (tr::Object* tagged = tr::FindWithTag(AdsNames::CUSTOM_CANVAS))
    canvas = tagged->Self();
  return canvas.Get();
}

}  // namespace tenring
