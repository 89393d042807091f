#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/bridge/Messages.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace tr {
class Object;
}
namespace tr::ui {
class Text;
}

namespace tenring {

// The publisher's facade: the store the app runs on, the per-store rules for interstitial and
// native adverts, the reward round trip with the Java side, and the reward and loop dialogs.
// One lives for the whole run: the first copy is kept across scene loads, a later one destroys
// itself as it is created.
class AdEmpty : public tr::Component, public tr::bridge::MessageReceiver {
 public:
  enum class platformName { VIVO = 0, MI = 1, OPPO = 2 };

  static inline platformName platform = platformName::VIVO;
  // The facade switches the whole game's log off as it starts, for players; diagnosis (--log,
  // TENRING_LOG=1, the test harness) keeps it on.
  static inline bool keepLogging = false;

  // What to run when the Java side reports a completed rewarded view; cleared once it ran.
  std::function<void()> onReward;
  bool AdTag = false;

  static AdEmpty* Instance();

  // ---- the SDK's calls ----
  void ADShowKaiPing();
  void ADShowBanner();
  void ADShowNative_IntervalTime();
  void ADShowNative_IntervalNumber();
  void ADShowQuit();
  void ADShowMoreExciting();
  void ADShowMobileType();
  void YinSiZhengCe();
  static void ADShowKaiPing_Static();
  static void ADShowBanner_Static();
  static void ADShowNative_IntervalTime_Static();
  static void ADShowNative_IntervalNumber_Static();
  static void ADShowQuit_Static();
  static void ADShowMoreExciting_Static();
  static void ADShowMobileType_Static();
  static void YinSiZhengCe_Static();
  static void ADShowNative_Static();
  static void ADShowChaPing_Static();

  void ADShowReward(const std::string& award);
  // Native adverts only on MI unless forced.
  void ADShowNative(bool apply = false);
  // On OPPO an interstitial becomes a native advert.
  void ADShowChaPing();
  void SetAdTagToTrue() { AdTag = true; }
  void Init() { AdTag = true; }
  static platformName CurrentPlatform() { return platform; }

  // Empty dialog: the rewarded view starts at once; otherwise the reward dialog asks first. An
  // owner, when given, must still live when the reward arrives, or the action is dropped.
  void ShowRewardPanel(const std::string& dialog, std::function<void()> action,
                       tr::Component* owner = nullptr);
  // The dialog is shown and the rewarded view starts at once; the reward has no effect.
  void ShowRewardPanel(const std::string& dialog);
  void ReceiveRewardFromAndroid(const std::string& rewardIndex);
  // Drops the pending reward action (its caller went away).
  void CancelReward();
  bool RewardPending() const { return static_cast<bool>(onReward); }
  void ShowLoopDialog();
  // Shows panel for 2 s of real time.
  void Input(tr::Object* panel);

  void Btn_Yes();
  void Btn_No();
  void Btn_YesLoop();
  void Btn_NoLoop();
  void Btn_DisableShowBanner();
  void Btn_EnableShowBanner();
  void Btn_CloseNativeAd();

  tr::Object* LoopDialog();
  tr::Object* RewardDialog();
  tr::ui::Text* DialogText();
  tr::Object* m_Canvas();

  bool ReceiveMessage(std::string_view method, const std::string& text) override;
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  tr::Routine DelayShow(tr::Ref<tr::Object> panel);
  tr::Object* Dialog(tr::Ref<tr::Object>& cache, const char* path, void (AdEmpty::*no)(),
                     void (AdEmpty::*yes)());

  static inline tr::Ref<AdEmpty> instance;
  tr::Ref<tr::Object> loopDialog, rewardDialog, canvas;
  tr::Ref<tr::ui::Text> dialogText;
  tr::Ref<tr::Component> rewardOwner;
  bool rewardOwned = false;
};

}  // namespace tenring
