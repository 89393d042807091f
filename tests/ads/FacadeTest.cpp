// The publisher's facade: the store it reads, its per-store rules, its copy rule, the reward and
// loop dialogs, and the log it switches off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdmobController.h"
#include "ads/AdvertisingSystem.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "tests/ads/AdsFixture.h"

namespace tenring::test {
namespace {

// A fixture that can be made as a local variable. testing::Test leaves TestBody pure virtual, so
// the empty override makes the class concrete, and a test can then boot a fresh game for each case
// of a loop.
struct Facade : AdsTest {
  void TestBody() override {}
  bool Called(const std::string& method) {
    const auto& calls = publisher->calls();
    return std::find(calls.begin(), calls.end(), method) != calls.end();
  }
};

TEST(FacadeStores, TheStoreDecidesInterstitialsAndNativeAdverts) {
  struct Case {
    const char* store;  // "" : the field is missing
    AdEmpty::platformName platform;
    Card interstitialShows;
    bool nativeUnforced;
  };
  using P = AdEmpty::platformName;
  // A missing field and a store the facade does not list both end as VIVO. OPPO answers an
  // interstitial request with the native card, and only MI shows a native advert that is not
  // forced.
  for (const Case c :
       {Case{"", P::VIVO, Card::Interstitial, false}, Case{"VIVO", P::VIVO, Card::Interstitial, false},
        Case{"MI", P::MI, Card::Interstitial, true}, Case{"OPPO", P::OPPO, Card::Native, false},
        Case{"HUAWEI", P::VIVO, Card::Interstitial, false}}) {
    SCOPED_TRACE(c.store);
    Facade t;
    t.Boot(c.store);
    EXPECT_EQ(AdEmpty::CurrentPlatform(), c.platform);
    t.facade()->ADShowChaPing();  // as the game-over screen does
    EXPECT_TRUE(t.publisher->IsShown(c.interstitialShows));
    // Also proves the reverse: for OPPO the interstitial must stay away, not appear together with
    // the native card.
    EXPECT_EQ(t.publisher->IsShown(Card::Interstitial), c.interstitialShows == Card::Interstitial);
    // On OPPO the native card is still up from the call above and would spoil the unforced check
    // that follows.
    t.publisher->CloseCard(Card::Native);
    t.facade()->ADShowNative(false);
    EXPECT_EQ(t.publisher->IsShown(Card::Native), c.nativeUnforced);
    t.facade()->ADShowNative(true);
    EXPECT_TRUE(t.publisher->IsShown(Card::Native)) << "forced, every store shows it";
    t.facade()->Btn_CloseNativeAd();
    EXPECT_FALSE(t.publisher->IsShown(Card::Native));
  }
}

TEST(FacadeCopies, ALaterCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
  Facade t;
  t.Boot("MI");
  AdEmpty* first = t.facade();
  // Makes a second set of services; the step after it gives the new copy time to remove itself.
  CreateAdServices();
  t.h.Step();
  EXPECT_EQ(t.facade(), first);
  EXPECT_EQ(tr::FindAll<AdEmpty>(true).size(), 1u);
  // A scene load would normally take the facade with it. The same pointer afterwards shows that
  // the first copy was carried over.
  ASSERT_NE(t.h.LoadScene("sample"), nullptr);
  EXPECT_EQ(t.facade(), first);
  EXPECT_TRUE(tr::Engine::Get().IsKeptAcrossLoads(&first->object()));
  EXPECT_EQ(AdEmpty::CurrentPlatform(), AdEmpty::platformName::MI) << "settled once, at creation";
}

TEST(FacadeLog, ItsStartSwitchesTheLogOffUnlessDiagnosisKeepsIt) {
  for (const bool keep : {false, true}) {
    Facade t;
    AdEmpty::keepLogging = keep;
    t.Boot();
    EXPECT_EQ(tr::Log::Enabled(), keep);
    // The flag is static and outlives the fixture, so it is set back for the tests that follow.
    AdEmpty::keepLogging = true;
  }
}

// Walks through both answers. Yes pauses the game, plays the rewarded view and grants once; no
// grants nothing and shows an interstitial instead.
TEST(FacadeDialogs, TheRewardDialogAsksFirstAndItsNoShowsAnInterstitial) {
  Facade t;
  t.Boot();
  int granted = 0;
  t.facade()->ShowRewardPanel("Watch for a bonus?", [&] { ++granted; });
  tr::Object* dialog = t.facade()->RewardDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->activeInHierarchy());
  EXPECT_EQ(t.facade()->DialogText()->text, "Watch for a bonus?");
  EXPECT_FALSE(t.publisher->IsShown(Card::Reward)) << "the view waits for the player's yes";

  AdsTest::Press(dialog, AdsNames::BUTTON_YES);
  EXPECT_FALSE(dialog->activeSelf());
  // The game is paused as soon as yes is pressed and stays so until the answer arrives.
  EXPECT_EQ(tr::Time::timeScale(), 0.f);
  t.WatchToTheEnd();
  // WatchToTheEnd returns with the answer still queued; this frame delivers it, which runs the
  // grant and restores the time scale.
  t.h.Step();
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(tr::Time::timeScale(), 1.f);

  t.facade()->ShowRewardPanel("Again?", [&] { ++granted; });
  AdsTest::Press(dialog, AdsNames::BUTTON_NO);
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_TRUE(t.publisher->IsShown(Card::Interstitial));
  // Still 1 from the first round, so the second callback was not run.
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(tr::Time::timeScale(), 1.f);
}

TEST(FacadeDialogs, TheLoopDialogComesWithANativeAdvertAndItsYesWatchesForNothing) {
  Facade t;
  t.Boot();  // the settings scene is not build index 0
  t.facade()->ShowLoopDialog();
  tr::Object* loop = t.facade()->LoopDialog();
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->activeInHierarchy());
  EXPECT_TRUE(t.publisher->IsShown(Card::Native));
  AdsTest::Press(loop, AdsNames::BUTTON_YES);
  EXPECT_EQ(tr::Time::timeScale(), 0.f);
  // Pending from the press until the answer is delivered, even though this dialog has no reward to
  // give.
  EXPECT_TRUE(t.facade()->RewardPending());
  t.WatchToTheEnd();
  t.h.Step();
  EXPECT_FALSE(t.facade()->RewardPending());
  EXPECT_EQ(tr::Time::timeScale(), 1.f);

  t.facade()->ShowLoopDialog();
  AdsTest::Press(loop, AdsNames::BUTTON_NO);
  EXPECT_TRUE(t.publisher->IsShown(Card::Interstitial));
}

// The caller is passed as the owner of the callback and destroyed while the card is up. The answer
// must then skip the callback but still clear the pending state and wake the game.
TEST(FacadeDialogs, ARewardForACallerThatWentAwayIsDropped) {
  Facade t;
  t.Boot();
  int granted = 0;
  tr::Object* caller = tr::CreateObject("Caller");
  auto* owner = caller->AddComponent<tr::Component>();
  t.facade()->ShowRewardPanel(
      "", [&] { ++granted; }, owner);
  tr::Destroy(caller);
  // No yes is pressed in this test, yet the card must already be showing, since the helper asserts
  // that first.
  t.WatchToTheEnd();
  t.h.Step();
  EXPECT_EQ(granted, 0);
  EXPECT_FALSE(t.facade()->RewardPending());
  EXPECT_EQ(tr::Time::timeScale(), 1.f);
}

TEST(FacadeDialogs, InputShowsAPanelForTwoSecondsOfRealTime) {
  Facade t;
  t.Boot();
  tr::Object* panel = t.facade()->RewardDialog();
  // With scaled time stopped, only a timer that runs on real time can hide the panel.
  tr::Time::SetTimeScale(0.f);
  t.facade()->Input(panel);
  EXPECT_TRUE(panel->activeSelf());
  // 1.9 seconds and then 0.2 more bracket the limit: still shown just before 2 seconds, hidden at
  // 2.1.
  t.h.StepSeconds(1.9);
  EXPECT_TRUE(panel->activeSelf()) << "paused time does not stop it";
  t.h.StepSeconds(0.2);
  EXPECT_FALSE(panel->activeSelf());
  // The time scale is global, so it is returned to normal before the test ends.
  tr::Time::SetTimeScale(1.f);
}

TEST(FacadeBridge, UnknownMethodsAndMissingObjectsAreSwallowedWithOneLine) {
  Facade t;
  t.Boot();
  t.h.log().Clear();
  AdvertisingSystem::CallActivity("ADShowSomethingNew");
  EXPECT_EQ(t.h.log().Count("ADShowSomethingNew"), 1);
  // The first message names an object that does not exist, the second an existing object without
  // such a method. Both are queued, so their log lines are counted only after the step.
  tr::bridge::Messages::Send("NoSuchObject", AdsNames::RECEIVE_REWARD, "Reward");
  tr::bridge::Messages::Send(AdsNames::FACADE_OBJECT, "NoSuchMethod", "x");
  t.h.Step();
  EXPECT_EQ(t.h.log().Count("NoSuchObject"), 1);
  EXPECT_EQ(t.h.log().Count("NoSuchMethod"), 1);
  tr::bridge::Messages::Send(AdsNames::FACADE_OBJECT, AdsNames::SET_AD_TAG, "");
  // Cleared after sending but before delivery, so a true value after the step can only come from
  // the message.
  t.facade()->AdTag = false;
  t.h.Step();
  EXPECT_TRUE(t.facade()->AdTag);

  // Without any Java side every call is a silent no-op, as on a phone without the SDK, and a view
  // that could not start wakes the game it paused.
  t.publisher.reset();
  // The publisher is gone from here on, so only the facade and the dialogs may be checked, not the
  // cards.
  t.facade()->ADShowChaPing();
  int granted = 0;
  t.facade()->ShowRewardPanel("Watch?", [&] { ++granted; });
  AdsTest::Press(t.facade()->RewardDialog(), AdsNames::BUTTON_YES);
  // Checked before any step: the failed view undoes its own pause within the press, and no reward
  // is granted.
  EXPECT_EQ(tr::Time::timeScale(), 1.f);
  EXPECT_EQ(granted, 0);
  t.h.Step();
}

TEST(BannerStrip, TheSettingsControlsStayClearOfItIn16By9And4By3) {
  for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(1024, 768)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Facade t;
    t.Boot();
    // Set after Boot, since the fixture's constructor resets the screen, and before the steps, so
    // that the layout is measured at this size.
    tr::ui::Screen::SetSize(size.x, size.y);
    t.h.Step(4);  // the controller's start and its banner
    AdmobController* ads = AdmobController::Instance();
    ASSERT_TRUE(ads && ads->bannerView && ads->bannerView->strip());
    auto* strip =
        ads->bannerView->strip()->transform().Find("Strip")->object().GetComponent<tr::ui::RectTransform>();
    const tr::ui::Rect band = strip->ScreenRect();
    EXPECT_NEAR(band.width, size.x, 1.f) << "the strip runs the whole width";
    int controls = 0;
    for (tr::ui::Selectable* s : tr::FindAll<tr::ui::Selectable>(false)) {
      // Only controls of the settings scene are measured; selectable elements that live in another
      // scene are passed over.
      if (s->object().scene() != t.h.engine().GetSceneByBuildIndex(t.h.BuildIndex(AdsTest::SETTINGS_SCENE)))
        continue;
      auto* rt = s->object().GetComponent<tr::ui::RectTransform>();
      if (!rt) continue;
      ++controls;
      const tr::ui::Rect r = rt->ScreenRect();
      // The strip covers the full width, so only height matters: a control must lie wholly below
      // or wholly above it, and touching edges are allowed.
      EXPECT_TRUE(r.max().y <= band.min().y || r.min().y >= band.max().y) << s->object().name();
    }
    // Guards against an empty pass: at least six controls must have been compared with the strip.
    EXPECT_GT(controls, 5);
  }
}

}  // namespace
}  // namespace tenring::test
