// The ad controller: its counting rule and log lines, its requests, and the banner strip of the
// mobile-ads stand-in.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "ads/AdmobController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/GameHarness.h"

namespace tenring::test {
namespace {

using Event = AdmobController::AdsEvent;

// Builds a controller the way a scene would: the ids and rules are set before the first step,
// because its start reads them. The returned pointer belongs to the engine's object, not to the
// test.
AdmobController* StartController(GameHarness& h, std::vector<AdmobController::Rule> rules) {
  tr::Object* o = tr::CreateObject("AdmobController");
  auto* c = o->AddComponent<AdmobController>();
  c->bannerIdAndroid = "banner";
  c->interIdAndroid = "inter";
  c->rules = std::move(rules);
  h.Step(3);  // start, then one frame's wait
  return c;
}

// Runs twelve calls against each rule and collects the calls whose log line says an advert is due.
// The log is the only witness here; no advert has to appear.
TEST(AdmobRules, CallsAreCountedSkippedAndDueByTheRule) {
  struct Case {
    int skip, rate;
    std::vector<int> due;  // of the first 12 calls
  };
  // With skip 2 and rate 3, call 5 has counter 3, call 8 has 6 and call 11 has 9, hence 5, 8 and
  // 11. Rate 0 is never due, and rate -1 is due at each call after the skipped ones, since every
  // counter is a multiple of it.
  for (const Case& c : {Case{2, 3, {5, 8, 11}}, Case{0, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                        Case{0, 0, {}}, Case{10, -1, {11, 12}}, Case{0, 5, {5, 10}}}) {
    SCOPED_TRACE(std::to_string(c.skip) + "/" + std::to_string(c.rate));
    GameHarness h;
    AdmobController* ads = StartController(h, {{Event::SceneAndPopup, c.skip, c.rate, 0.f}});
    std::vector<int> due;
    for (int call = 1; call <= 12; ++call) {
      // Cleared before each call, so a line found below was written by this call and not by an
      // earlier one.
      h.log().Clear();
      ads->ShowEvent(Event::SceneAndPopup);
      // The counter starts below zero while calls are being skipped: with skip 2 the first call
      // logs -1, the second 0, the third 1.
      const int n = call - c.skip;
      EXPECT_TRUE(h.log().Contains("ADS: \"SceneAndPopup\": Counter = " + std::to_string(n) +
                                   ", Rate = " + std::to_string(c.rate) + "."));
      if (n <= 0) {
        EXPECT_TRUE(h.log().Contains("ADS: \"SceneAndPopup\": " + std::to_string(call) +
                                     " call is skipped (first " + std::to_string(c.skip) +
                                     " calls are skipped)."));
      }
      if (h.log().Contains("Counter is multiple of " + std::to_string(c.rate) +
                           ", so ADS is meant to be shown."))
        due.push_back(call);
    }
    EXPECT_EQ(due, c.due);
  }
}

TEST(AdmobRules, AnEventWithoutARuleIsAnErrorAndDisabledAdsSaySo) {
  GameHarness h;
  AdmobController* ads = StartController(h, {});
  ads->ShowEvent(Event::SceneAndPopup);
  EXPECT_TRUE(h.log().Contains("ADS: \"SceneAndPopup\": Rule is not defined!"));
  ads->RemoveAds();
  // Emptied after RemoveAds, so the two lines expected next can only come from Show and
  // RequestBanner.
  h.log().Clear();
  ads->Show(1.f);
  EXPECT_TRUE(h.log().Contains("ADS: Disabled."));
  ads->RequestBanner(1000);
  EXPECT_TRUE(h.log().Contains("ADS: Banner NOT REQUIRED (ads disabled)."));
}

TEST(AdmobRequests, TheBannerIsAStripAtTheBottomAndRequestsCarryTheTestDevices) {
  GameHarness h;
  h.log().Clear();
  AdmobController* ads = StartController(h, {});
  EXPECT_EQ(AdmobController::Instance(), ads);
  EXPECT_EQ(ads->bannerId, "banner");
  ASSERT_NE(ads->bannerView, nullptr);
  EXPECT_TRUE(h.log().Contains("ADS: Banner LoadAd SUCCESS."));
  const auto& devices = ads->bannerView->lastRequest().testDevices;
  // One simulator entry comes first, followed by six device ids, each checked to be 32 hexadecimal
  // digits.
  ASSERT_EQ(devices.size(), 7u);
  EXPECT_EQ(devices[0], mobileads::SIMULATOR);
  for (size_t i = 1; i < devices.size(); ++i) {
    EXPECT_EQ(devices[i].size(), 32u);
    for (char ch : devices[i]) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(ch))) << devices[i];
  }
  tr::Object* strip = ads->bannerView->strip();
  ASSERT_NE(strip, nullptr);
  auto* rt = strip->transform().Find("Strip")->object().GetComponent<tr::ui::RectTransform>();
  // Both anchors lie on the bottom edge and span it from left to right, so the height comes from
  // sizeDelta.y alone.
  EXPECT_EQ(rt->anchorMin, glm::vec2(0, 0));
  EXPECT_EQ(rt->anchorMax, glm::vec2(1, 0));
  EXPECT_EQ(rt->sizeDelta.y, mobileads::BANNER_HEIGHT);

  // A second Init with need switches ads off and hides the banner.
  ads->Init(true);
  EXPECT_FALSE(ads->isEnabled);
  EXPECT_FALSE(strip->activeSelf());
}

TEST(AdmobRequests, AMissingHouseBannerIsAFailedLoad) {
  GameHarness h;
  const std::string kept = mobileads::BannerView::HOUSE_BANNER;
  mobileads::BannerView::HOUSE_BANNER = "templates/ads/no_such_banner.json";
  AdmobController* ads = StartController(h, {});
  // The path is a static shared by all tests, so it is put back, but only after the controller has
  // started, because the banner is loaded during those steps.
  mobileads::BannerView::HOUSE_BANNER = kept;
  EXPECT_TRUE(h.log().Contains("ADS: Banner LoadAd FAILED. No fill"));
  EXPECT_FALSE(h.log().Contains("ADS: Banner LoadAd SUCCESS."));
  // A failed load still leaves a banner view; only its strip is missing.
  EXPECT_EQ(ads->bannerView->strip(), nullptr);
}

TEST(AdmobRequests, WithAdvertsOffNothingLoads) {
  GameHarness h;
  mobileads::noFill = true;
  AdmobController* ads = StartController(h, {});
  // Another global switch, needed only while the controller starts and makes its requests.
  mobileads::noFill = false;
  EXPECT_TRUE(h.log().Contains("ADS: Banner LoadAd FAILED. No fill: adverts are off"));
  EXPECT_EQ(ads->bannerView->strip(), nullptr);
  EXPECT_FALSE(ads->interstitial->IsLoaded());
}

TEST(AdmobRequests, AClosedInterstitialIsReplacedByAFreshOne) {
  GameHarness h;
  AdmobController* ads = StartController(h, {});
  ASSERT_NE(ads->interstitial, nullptr);
  EXPECT_TRUE(ads->interstitial->IsLoaded());
  // Kept for comparison. Closing the card makes the controller replace its interstitial, so after
  // the press this pointer is compared but never followed.
  mobileads::InterstitialAd* first = ads->interstitial.get();
  first->Show();
  ASSERT_NE(first->card(), nullptr);
  first->card()->transform().Find("Close")->object().GetComponent<tr::ui::Button>()->Press();
  // Checked without a step in between: the replacement is made, and already loaded, within the
  // press itself.
  ASSERT_NE(ads->interstitial, nullptr);
  EXPECT_NE(ads->interstitial.get(), first);
  EXPECT_TRUE(ads->interstitial->IsLoaded());
  h.Step();
}

TEST(AdmobCopies, ASecondControllerRemovesItself) {
  GameHarness h;
  AdmobController* first = StartController(h, {});
  // The returned pointer is dropped on purpose: by the end of the helper's steps the second
  // controller is gone, as the count below confirms.
  StartController(h, {});
  EXPECT_EQ(AdmobController::Instance(), first);
  EXPECT_EQ(tr::FindAll<AdmobController>(true).size(), 1u);
}

}  // namespace
}  // namespace tenring::test
