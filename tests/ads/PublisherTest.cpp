// The desktop publisher behind the bridge: one answer per rewarded view, its cards, its static
// field and what it does with methods it does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "tests/ads/AdsFixture.h"

namespace tenring::test {
namespace {

using tr::bridge::AndroidBridge;
using tr::bridge::BridgeError;
using tr::bridge::DesktopPublisher;
using tr::bridge::Messages;
using tr::bridge::PublisherConfig;

// Records what reaches the facade's object.
class Answers : public tr::Component, public tr::bridge::MessageReceiver {
 public:
  std::vector<std::string> got;
  bool ReceiveMessage(std::string_view method, const std::string& text) override {
    // Returning false tells the caller that this method is not handled here. Only reward answers
    // are recorded, successes and failures alike, in the order they arrive.
    if (method != "ReceiveRewardFromAndroid") return false;
    got.push_back(text);
    return true;
  }
};

class Publisher : public ::testing::Test {
 public:
  Publisher() {
    // The object carries the name that reward messages are addressed to, so this component
    // receives them in place of the game's facade.
    tr::Object* o = tr::CreateObject("AdEmpty");
    answers = o->AddComponent<Answers>();
  }
  // Reaches the activity through the bridge's static field, by the names in the publisher's own
  // config, so the tests take the same way in as a caller of the bridge.
  std::shared_ptr<tr::bridge::JavaObject> Activity() {
    return AndroidBridge::StaticObject(publisher.config().playerClass, publisher.config().activityField);
  }
  std::string Text(Card card, const char* child) {
    tr::Transform* t = publisher.CardObject(card)->transform().FindDeep(child);
    // A missing child gives "?", which keeps it apart from a label that exists but is empty. The
    // card itself must exist.
    return t ? t->object().GetComponent<tr::ui::Text>()->text : "?";
  }

  // Members are built in this order and destroyed in reverse, so the engine is there before the
  // message queue and the publisher, and outlasts both.
  GameHarness h;
  Messages messages;
  DesktopPublisher publisher;
  Answers* answers = nullptr;
};

// The countdown's wording is the card's: a translation written over the label's pattern after
// the count started is kept for every later count.
TEST_F(Publisher, ACountdownKeepsThePatternItsLabelWasLastGiven) {
  Activity()->Call("ADShowReward", "Reward");
  h.Step();
  tr::Transform* t =
      publisher.CardObject(Card::Reward)->transform().FindDeep(DesktopPublisher::CARD_COUNTDOWN);
  ASSERT_NE(t, nullptr);
  // The pattern is replaced while the count is already running. The next labels read 4 and 3, so
  // the new wording is used with the current number put in place of {0}.
  t->object().GetComponent<tr::ui::Text>()->text = "Награда через {0} с";
  h.StepSeconds(1);
  EXPECT_EQ(Text(Card::Reward, DesktopPublisher::CARD_COUNTDOWN), "Награда через 4 с");
  h.StepSeconds(1);
  EXPECT_EQ(Text(Card::Reward, DesktopPublisher::CARD_COUNTDOWN), "Награда через 3 с");
}

TEST_F(Publisher, EveryRewardedViewGetsExactlyOneAnswerOnALaterFrame) {
  auto activity = Activity();
  activity->Call("ADShowReward", "Reward");
  ASSERT_TRUE(publisher.IsShown(Card::Reward));
  h.StepSeconds(1);
  EXPECT_EQ(Text(Card::Reward, DesktopPublisher::CARD_COUNTDOWN), "Reward in 4 s");
  activity->Call("ADShowReward", "Reward");  // a second view replaces the first
  h.Step();
  // The single answer so far belongs to the replaced view and is a failure. The second view is
  // still counting and has not answered yet.
  ASSERT_EQ(answers->got.size(), 1u);
  EXPECT_NE(answers->got[0].find("fail"), std::string::npos);
  tr::Time::SetTimeScale(0.f);  // the countdown runs on real time
  // Slightly more than the five seconds of the countdown, which leaves frames for the queued
  // answer to be delivered.
  h.StepSeconds(5.1);
  tr::Time::SetTimeScale(1.f);
  ASSERT_EQ(answers->got.size(), 2u);
  EXPECT_EQ(answers->got[1], "Reward");
  EXPECT_FALSE(publisher.IsShown(Card::Reward));

  // A card taken away by anyone ends its view as closed.
  activity->Call("ADShowReward", "Reward");
  tr::Destroy(publisher.CardObject(Card::Reward));
  h.Step(3);
  ASSERT_EQ(answers->got.size(), 3u);
  EXPECT_NE(answers->got[2].find("fail"), std::string::npos);
  // Longer than a full countdown, so a count that had survived its destroyed card would show up
  // here as a fourth answer.
  h.StepSeconds(6);
  EXPECT_EQ(answers->got.size(), 3u);
}

TEST_F(Publisher, TheInterstitialClosesOnlyAfterTwoSeconds) {
  Activity()->Call("ADShowChaPing");
  tr::Object* card = publisher.CardObject(Card::Interstitial);
  ASSERT_NE(card, nullptr);
  auto* close = card->transform().Find(DesktopPublisher::CARD_CLOSE)->object().GetComponent<tr::ui::Button>();
  h.Step();
  // Pressed on an early frame, the button does nothing. The same button works once the two seconds
  // are over, and 2.05 steps just past that limit.
  close->Press();
  EXPECT_TRUE(publisher.IsShown(Card::Interstitial));
  h.StepSeconds(2.05);
  close->Press();
  EXPECT_FALSE(publisher.IsShown(Card::Interstitial));
}

TEST_F(Publisher, CardsOpenAndCloseAsTheirMethodsSay) {
  auto activity = Activity();
  activity->Call("ADShowBanner");
  EXPECT_TRUE(publisher.IsShown(Card::Banner));
  activity->Call("DisableShowBanner");
  EXPECT_FALSE(publisher.IsShown(Card::Banner));
  // Showing the banner again needs no new ADShowBanner call: enabling it after a disable is
  // enough.
  activity->Call("EnableShowBanner");
  EXPECT_TRUE(publisher.IsShown(Card::Banner));
  activity->Call("ADShowNative");
  activity->Call("DestroyNativeAd");
  EXPECT_FALSE(publisher.IsShown(Card::Native));
  activity->Call("ADShowKaiPing");
  EXPECT_TRUE(publisher.IsShown(Card::Splash));
  h.StepSeconds(3.1);
  EXPECT_FALSE(publisher.IsShown(Card::Splash)) << "the splash goes by itself";
  activity->Call("YinSiZhengCe");
  ASSERT_TRUE(publisher.IsShown(Card::Privacy));
  EXPECT_FALSE(Text(Card::Privacy, DesktopPublisher::CARD_BODY).empty());
  // These methods are known to the publisher but open nothing that is checked here. What matters
  // is that they do not raise the error that an unknown name does.
  for (const char* quiet : {"ADShowNative_IntervalTime", "ADShowNative_IntervalNumber", "ADShowQuit",
                            "MoreExciting", "ADShowMobileType"})
    EXPECT_NO_THROW(activity->Call(quiet));
  EXPECT_TRUE(tr::Engine::Get().IsKeptAcrossLoads(publisher.CardObject(Card::Privacy)));
}

TEST_F(Publisher, UnknownNamesRaiseTheBridgeErrorWithOneLine) {
  // The log is emptied first, so the count of exactly one covers only the call below.
  h.log().Clear();
  EXPECT_THROW(Activity()->Call("ADShowHologram"), BridgeError);
  EXPECT_EQ(h.log().Count("ADShowHologram"), 1);
  EXPECT_THROW(AndroidBridge::StaticString(publisher.config().activityClass, "platformName"), BridgeError)
      << "no --store: the field is missing";
  EXPECT_THROW(AndroidBridge::StaticObject("com.other.Player", "currentActivity"), BridgeError);
  // The config is changed after the publisher was built, and the next read of the field sees it.
  // The value is therefore looked up at each read, not fixed at construction.
  publisher.config().platformName = "OPPO";
  EXPECT_EQ(AndroidBridge::StaticString(publisher.config().activityClass, "platformName"), "OPPO");
}

// Sends from its input phase, ahead of the message queue's own.
struct EarlySender : tr::EngineSystem {
  bool send = false;
  EarlySender() { tr::Engine::Get().AddSystem(this); }
  ~EarlySender() override { tr::Engine::Get().RemoveSystem(this); }
  void DispatchInput() override {
    if (send) Messages::Send("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    // Reset after the first use, so later frames send nothing more.
    send = false;
  }
};

TEST(BridgeMessages, AMessageIsNeverDeliveredInTheFrameItWasSent) {
  GameHarness h;
  // Declared before the queue, so that its input phase runs first. The message is then already
  // waiting when the queue has its turn in the same frame, which is the case that could deliver
  // too early.
  EarlySender sender;
  Messages messages;
  Answers* answers = tr::CreateObject("AdEmpty")->AddComponent<Answers>();
  sender.send = true;
  h.Step();
  EXPECT_TRUE(answers->got.empty());
  h.Step();
  EXPECT_EQ(answers->got, std::vector<std::string>{"Reward"});
}

TEST(PublisherPrivacyPage, ThePageReadsAsPlainLines) {
  struct Case {
    const char* html;
    const char* text;
  };
  // Title and style contents vanish, and tags match in either case. A line break inside a
  // paragraph becomes one space, so "a\n   b" reads "a b". A closed paragraph followed by a br
  // leaves an empty line. An unclosed tag or style swallows the rest, and an entity that is
  // unknown or lacks its semicolon stays as typed.
  for (const Case c : {
           Case{"<html><head><title>T</title><style>.c1{font-weight:700}</style></head>"
                "<body><h1>Policy</h1><p>We &amp; you</p><ul><li>one</li><li>two</li></ul></body></html>",
                "Policy\nWe & you\n\n• one\n• two"},
           Case{"<p>a\n   b</p>\n\n\n<p>c</p>", "a b\nc"},
           Case{"<P CLASS=\"x\">Upper &lt;case&gt;</P><br/>end", "Upper <case>\n\nend"},
           Case{"<p>unclosed <b", "unclosed"},
           Case{"<style>never closed", ""},
           Case{"&unknown; &amp", "&unknown; &amp"},
       }) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(DesktopPublisher::PlainText(c.html), c.text);
  }
}

TEST(PublisherConfigText, OnlyTheNamedModesAndStoresAreAccepted) {
  using R = PublisherConfig::Rewards;
  struct Case {
    const char* text;
    bool ok;
    R mode;
  };
  // An empty text is accepted and means Watch. Matching is exact, so "OFF" in capitals and
  // "instant " with a trailing space are refused, and the mode is then still the Watch it was set
  // to beforehand.
  for (const Case c :
       {Case{"", true, R::Watch}, Case{"watch", true, R::Watch}, Case{"instant", true, R::Instant},
        Case{"fail", true, R::Fail}, Case{"off", true, R::Off}, Case{"OFF", false, R::Watch},
        Case{"1", false, R::Watch}, Case{"instant ", false, R::Watch}}) {
    SCOPED_TRACE(c.text);
    R mode = R::Watch;
    EXPECT_EQ(PublisherConfig::ParseRewards(c.text, mode), c.ok);
    EXPECT_EQ(mode, c.mode);
  }
  for (const char* store : {"MI", "VIVO", "OPPO"}) EXPECT_TRUE(PublisherConfig::ValidPlatformName(store));
  for (const char* store : {"", "mi", "HUAWEI"}) EXPECT_FALSE(PublisherConfig::ValidPlatformName(store));
}

TEST(PublisherRefusing, OffShowsNothingAndRefusesEveryView) {
  GameHarness h;
  Messages messages;
  PublisherConfig cfg;
  cfg.rewards = PublisherConfig::Rewards::Off;
  DesktopPublisher publisher(cfg);
  Answers* answers = tr::CreateObject("AdEmpty")->AddComponent<Answers>();
  auto activity = AndroidBridge::StaticObject(cfg.playerClass, cfg.activityField);
  for (const char* method : {"ADShowChaPing", "ADShowNative", "ADShowKaiPing", "ADShowBanner"})
    activity->Call(method);
  // Unlike the other requests, a reward request is owed an answer even when adverts are off, or
  // its caller would wait forever.
  activity->Call("ADShowReward", "Reward");
  // The loop runs up to COUNT, so a card kind added before it is covered without changing this
  // test.
  for (int card = 0; card < static_cast<int>(Card::COUNT); ++card)
    EXPECT_FALSE(publisher.IsShown(static_cast<Card>(card)));
  h.Step();
  ASSERT_EQ(answers->got.size(), 1u);
  EXPECT_NE(answers->got[0].find("fail"), std::string::npos);
}

}  // namespace
}  // namespace tenring::test
