// The road of an advert reward on the settings scene, from the offer to the saved record, and the
// ways it must not pay.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "progress/PrefsSerializer.h"
#include "progress/Setting.h"
#include "quests/QuestManager.h"
#include "tests/ads/AdsFixture.h"

namespace tenring::test {
namespace {

class RewardRoad : public AdsTest {
 public:
  // Opens the offer through the scene's own button and notes the balance and the reward
  // beforehand, so the tests do not depend on fixed amounts. A failed ASSERT leaves only this
  // method, and the calling test carries on.
  void OfferCoins() {
    ASSERT_NE(Setting::Instance(), nullptr);
    start = Setting::Instance()->COIN.Value();
    reward = Setting::Instance()->db->coinForAds;
    // With a reward of zero, a paid balance and an unpaid one would be equal and the later checks
    // would prove nothing.
    ASSERT_GT(reward, 0);
    Press(tr::FindObject("CoinsForVideo"));
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(tr::Time::timeScale(), 0.f) << "the popup pauses the game behind it";
  }
  int Coins() { return Setting::Instance()->COIN.Value(); }
  // Reads the stored record and not the live value, so it shows whether the coins were really
  // written.
  int Saved() { return PrefsSerializer::Read(Setting::PREFS_KEY).Value().coin; }

  int start = 0;
  int reward = 0;
  std::vector<QuestManager::Report> reports;
  // Declared after the vector it fills, so it is destroyed first and no report can reach a vector
  // that is already gone.
  tr::rx::Subscription quests =
      QuestManager::reported().Subscribe([this](const QuestManager::Report& r) { reports.push_back(r); });
};

// One case of a table: a fresh engine each.
struct Road : RewardRoad {
  // An empty body makes the class concrete, so a loop can create one fixture per row.
  void TestBody() override {}
};

TEST_F(RewardRoad, AWatchedVideoPaysInTheFrameItsAnswerArrivesAndIsSaved) {
  Boot();
  OfferCoins();
  PressYes();
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(publisher->IsShown(Card::Reward));
  // Stops when the answer has been sent but not yet delivered, which is why the balance is still
  // the old one below.
  WatchToTheEnd();
  EXPECT_EQ(Coins(), start) << "nothing is granted before the answer is delivered";
  EXPECT_FALSE(publisher->IsShown(Card::Reward));
  h.Step();  // the frame that delivers "Reward"
  EXPECT_EQ(Coins(), start + reward);
  EXPECT_EQ(Saved(), start + reward) << "the record is saved with the reward";
  const QuestManager::Report watched{QuestManager::QuestType::VideoAds, -1, 1};
  EXPECT_EQ(std::count(reports.begin(), reports.end(), watched), 1) << "one watched advert counted";
  EXPECT_EQ(tr::Time::timeScale(), 1.f);

  // The Java side repeating itself grants nothing more.
  tr::bridge::Messages::Send(AdsNames::FACADE_OBJECT, AdsNames::RECEIVE_REWARD, "Reward");
  h.Step();
  // The first answer used up the pending action, so the repeated one finds nothing to run.
  EXPECT_EQ(Coins(), start + reward);
  EXPECT_EQ(tr::Time::timeScale(), 1.f);
}

TEST_F(RewardRoad, AClosedVideoGrantsNothingAndKeepsTheActionForALaterSuccess) {
  Boot();
  OfferCoins();
  PressYes();
  // Some frames into the video but well before its end, so the close button counts as giving up.
  h.Step(30);
  Press(publisher->CardObject(Card::Reward), tr::bridge::DesktopPublisher::CARD_CLOSE);
  EXPECT_FALSE(publisher->IsShown(Card::Reward));
  // Frames for the failure to be delivered, so the unchanged balance is a result of the answer and
  // not of its absence.
  h.Step(2);
  EXPECT_EQ(Coins(), start);
  EXPECT_EQ(Saved(), start);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(facade()->RewardPending()) << "a failed view leaves the action set";
  EXPECT_EQ(tr::Time::timeScale(), 1.f);

  tr::bridge::Messages::Send(AdsNames::FACADE_OBJECT, AdsNames::RECEIVE_REWARD, "Reward");
  h.Step();
  EXPECT_EQ(Coins(), start + reward);
  EXPECT_FALSE(facade()->RewardPending());
}

TEST(RewardRoadCases, ScriptedPublishersAnswerOnTheNextFrame) {
  struct Case {
    Rewards rewards;
    bool pays;
  };
  for (const Case c : {Case{Rewards::Instant, true}, Case{Rewards::Fail, false}, Case{Rewards::Off, false}}) {
    SCOPED_TRACE(static_cast<int>(c.rewards));
    Road t;
    t.Boot("", c.rewards);
    t.OfferCoins();
    t.PressYes();
    EXPECT_FALSE(t.publisher->IsShown(Card::Reward)) << "no card: the answer comes at once";
    // The answer is already queued when the press returns, and the single step below delivers it.
    EXPECT_EQ(tr::bridge::Messages::Pending(), 1u);
    t.h.Step();
    EXPECT_EQ(t.Coins(), t.start + (c.pays ? t.reward : 0));
    EXPECT_EQ(t.Saved(), t.start + (c.pays ? t.reward : 0));
    EXPECT_EQ(tr::Time::timeScale(), 1.f);
  }
}

TEST(RewardRoadCases, OnlyTheExactRewardTextPays) {
  struct Case {
    const char* answer;
    bool pays;
  };
  // The whole text must match, including case. "Reward fail" begins with the right word and still
  // pays nothing, so comparing only the start would be wrong.
  for (const Case c : {Case{"Reward", true}, Case{"Reward fail", false}, Case{"fail", false},
                       Case{"reward", false}, Case{"", false}}) {
    SCOPED_TRACE(c.answer);
    Road t;
    t.Boot("", Rewards::Fail);
    t.OfferCoins();
    t.PressYes();
    // This failure leaves the action pending, so the answer sent by hand below is the one that
    // decides.
    t.h.Step();  // the scripted failure
    // Stopped on purpose, so that the 1 at the end can only come from the answer.
    tr::Time::SetTimeScale(0.f);
    tr::bridge::Messages::Send(AdsNames::FACADE_OBJECT, AdsNames::RECEIVE_REWARD, c.answer);
    t.h.Step();
    EXPECT_EQ(t.Coins(), t.start + (c.pays ? t.reward : 0));
    EXPECT_EQ(tr::Time::timeScale(), 1.f) << "every answer wakes the game";
  }
}

TEST_F(RewardRoad, ANewOfferDropsThePendingOne) {
  Boot();
  OfferCoins();
  PressYes();
  ASSERT_TRUE(publisher->IsShown(Card::Reward));
  // Another caller offers something else while the first video plays.
  bool secondConfirmed = false;
  VAdsPopup::Init(VAdsPopup::BUY_FOR_COINS, 0, 10, start);
  VAdsPopup::eventOk()
      .First()
      .Subscribe([&](tr::rx::Unit) { secondConfirmed = true; })
      .AddTo(VAdsPopup::disPopup);
  Press(&popup()->buttonNo->object());
  // The first video still runs to a successful end, although its offer was replaced by one that
  // was then refused.
  WatchToTheEnd();
  h.Step();
  EXPECT_EQ(Coins(), start) << "the first offer's listeners are gone";
  EXPECT_FALSE(secondConfirmed) << "and its video does not confirm the second offer";
  EXPECT_EQ(tr::Time::timeScale(), 1.f);
}

TEST_F(RewardRoad, ARewardAfterTheCallersSceneWentAwayRunsNothing) {
  Boot();
  OfferCoins();
  PressYes();
  // Loading another scene removes the listeners' owners while the video is still playing. Its
  // success must then change neither the balance nor the quest reports.
  ASSERT_NE(h.LoadScene("sample"), nullptr);  // the settings scene, its popup and button go
  EXPECT_TRUE(publisher->IsShown(Card::Reward)) << "the card is kept across loads";
  WatchToTheEnd();
  h.Step();
  EXPECT_EQ(Setting::Instance()->COIN.Value(), start);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(tr::Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace tenring::test
