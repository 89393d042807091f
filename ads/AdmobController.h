#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/MobileAds.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace tenring {

// The mobile-ads plug-in's banner at the bottom and a preloaded interstitial, with a rule table
// that says on which calls of a named ad event an interstitial is due. Showing is left empty:
// full-screen adverts come from the publisher. One lives for the whole run.
class AdmobController : public tr::Component {
 public:
  enum class AdsEvent { SceneAndPopup = 0 };
  struct Rule {
    AdsEvent adsEvent = AdsEvent::SceneAndPopup;
    int skip = 0;       // the first calls that never show
    int rate = 1;       // every rate-th counted call is due; -1: every one, 0: none
    float delay = 0.f;  // seconds between the decision and the show
    void Fields(tr::FieldVisitor& f) {
      f("adsEvent", adsEvent);
      f("skip", skip);
      f("rate", rate);
      f("delay", delay);
    }
  };
  // Six test devices, registered on every request after the simulator marker.
  static constexpr std::array<const char*, 6> TEST_DEVICES{
      "3B1F0C8E2D7A4965B0E1C2D3F4A5B6C7", "8D2E4F6A1B3C5D7E9F0A2B4C6D8E0F1A",
      "C0FFEE00112233445566778899AABBCC", "0123456789ABCDEF0123456789ABCDEF",
      "FEDCBA9876543210FEDCBA9876543210", "5A5A5A5AA5A5A5A55A5A5A5AA5A5A5A5"};
  static constexpr int BANNER_PERIOD_MS = 60000;

  bool isEnabled = true;
  bool isManualBannerSchedule = false;
  std::string bannerIdAndroid, interIdAndroid, bannerIdIos, interIdIos;
  std::string bannerId, interId;
  std::vector<Rule> rules;
  std::unique_ptr<mobileads::InterstitialAd> interstitial;
  std::unique_ptr<mobileads::BannerView> bannerView;
  bool inited = false;
  std::map<AdsEvent, size_t> rulesIndex;  // event -> its rule's place in rules
  std::map<size_t, int> showCount;        // rule's place -> calls counted

  static AdmobController* Instance();

  void ShowEvent(AdsEvent adsEvent);
  void Show(float time);
  void ShowNow() {}
  void Init(bool need);
  void RemoveAds();
  void RequestBanner(int msPeriod);
  void RequestInterstitial();
  mobileads::AdRequest GetAdRequest() const;
  void HandleAdClosed();

  void Fields(tr::FieldVisitor& f) override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  tr::Routine Start();
  tr::Routine ScheduleBannerAds(int msPeriod);
  tr::Routine WaitAndShowAd(float waitTime);
  static inline tr::Ref<AdmobController> instance;
  tr::Event<>::ScopedConnection closedHandler;
  std::unique_ptr<mobileads::InterstitialAd> retired;
};

}  // namespace tenring

template <>
struct tr::EnumNames<tenring::AdmobController::AdsEvent> {
  static constexpr std::array names{"SceneAndPopup"};
};
