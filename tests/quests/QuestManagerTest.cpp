// Drawing quests (orders, growth, exhausted and forbidden types, camouflage parameters), counting
// reports, paying and replacing, the stored text form and its malformed cases, and the authoring
// the game refuses.
#include <climits>

#include "tests/quests/QuestFixture.h"

namespace tenring::test {
namespace {

class QuestManagerTest : public testing::Test, public QuestGame {};

const std::vector<TypeRow> THREE = {{"Bullseye", 5, 50, 5}, {"Reload", 3, 30, 3}, {"Money", 200, 5000, 200}};

TEST_F(QuestManagerTest, FirstRunDrawsOneQuestOfEachTypeAndStoresThem) {
  QuestManager* m = Load(ManagerJson(3, 20, THREE));
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->currentQuests.size(), 3u);
  std::vector<QuestType> types = Types(*m);
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<QuestType>{QuestType::Bullseye, QuestType::Reload, QuestType::Money}));
  for (int i = 0; i < 3; ++i) {
    const QuestInfo& q = m->currentQuests[i];
    EXPECT_EQ(q.order, i + 1);
    EXPECT_EQ(q.requirement, m->SettingsOf(q.type)->requirementMin);
    EXPECT_EQ(q.progress, 0);
    EXPECT_EQ(store().GetString(QuestManager::QuestKey(i), ""), q.ToText());
  }
  for (int t = 0; t < QuestManager::QUEST_TYPE_COUNT; ++t)
    EXPECT_TRUE(store().HasKey(QuestManager::OccuranceKey(t))) << t;
  EXPECT_EQ(store().GetInt("QuestOccurance_1", -1), 1);
  EXPECT_EQ(store().GetInt("QuestOccurance_0", -1), 0);
}

// One slot, one type that grows 10, 15, 20 and is then exhausted: the slot holds None, which is
// never paid nor replaced, and every None draw is counted.
TEST_F(QuestManagerTest, GrowthThenExhaustionGivesNone) {
  QuestManager* m = Load(ManagerJson(1, 20, {{"Reload", 10, 20, 5}}));
  std::vector<int> requirements;
  std::vector<int> replaced;
  for (int round = 0; round < 3; ++round) {
    requirements.push_back(m->currentQuests[0].requirement);
    QuestManager::RegisterProgress(QuestType::Reload, 1000);
    m->CompleteQuests(replaced);
    EXPECT_EQ(replaced, (std::vector<int>{0}));
  }
  EXPECT_EQ(requirements, (std::vector<int>{10, 15, 20}));
  EXPECT_EQ(m->currentQuests[0], (QuestInfo{4, QuestType::None, 0, 0, 0, false}));
  EXPECT_EQ(store().GetInt("QuestOccurance_0", 0), 1);
  EXPECT_EQ(store().GetInt("QuestOccurance_2", 0), 3);
  const int coins = Coins();
  m->CompleteQuests(replaced);
  EXPECT_TRUE(replaced.empty());
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(m->currentQuests[0].order, 4);
}

// An open quest forbids its type; a rewarded one waiting for replacement does not. A type also
// waits for its orderMin.
TEST_F(QuestManagerTest, ForbiddenTypesAndOrderLimits) {
  QuestManager* m = Load(ManagerJson(2, 0, {{"Reload", 1, 100, 1}, {"Shoot", 1, 100, 1, 3, true, 0, 7}}));
  EXPECT_EQ(Types(*m), (std::vector<QuestType>{QuestType::Reload, QuestType::None}));
  m->currentQuests[0].wasRewarded = true;
  m->currentQuests[1].order = 2;  // the next draw is order 3
  std::vector<int> replaced;
  m->ReplaceFinishedQuests(replaced);
  ASSERT_EQ(replaced, (std::vector<int>{0}));
  const QuestInfo& q = m->currentQuests[0];
  EXPECT_EQ(q.order, 3);
  EXPECT_TRUE(q.type == QuestType::Reload || q.type == QuestType::Shoot);
  if (q.type == QuestType::Shoot) {
    EXPECT_GE(q.typeParam, 0);
    EXPECT_LE(q.typeParam, 7);
  }
}

// No camouflage of weapon 0 locked (the bare finish aside): no BuySkin quest.
TEST(QuestDraw, NoBuySkinWithoutALockedCamouflage) {
  QuestGame none{std::vector<int>{}};
  QuestManager* m = none.Load(ManagerJson(1, 0, {{"BuySkin", 1, 10, 0, 0, true, 1, 6}}));
  EXPECT_EQ(QuestGame::Types(*m), (std::vector<QuestType>{QuestType::None}));
}

TEST_F(QuestManagerTest, BuySkinDrawsALockedCamouflage) {
  QuestManager* m = Load(ManagerJson(1, 0, {{"BuySkin", 1, 10, 0, 0, true, 1, 6}}));
  ASSERT_EQ(m->currentQuests[0].type, QuestType::BuySkin);
  const int id = m->currentQuests[0].typeParam;
  EXPECT_TRUE(id >= 1 && id <= 3) << id;
  // Bought everywhere but one: that one is drawn next.
  for (auto& lock : Setting::Instance()->ds.itemLockList)
    if (lock.nameObjId.find("camo") != std::string::npos && lock.nameObjId.back() != '2') lock.isLock = false;
  m->currentQuests[0].wasRewarded = true;
  std::vector<int> replaced;
  m->ReplaceFinishedQuests(replaced);
  EXPECT_EQ(m->currentQuests[0].typeParam, 2);
}

// Reports by type and parameter; progress stays within 0..requirement, even for huge reports.
TEST_F(QuestManagerTest, ReportsCountWithinBounds) {
  QuestManager* m = Load(ManagerJson(2, 0, {{"Shoot", 10, 100, 0, 0, true, 2, 2}, {"Bullseye", 10, 100}}));
  QuestInfo& shoot = m->currentQuests[0].type == QuestType::Shoot ? m->currentQuests[0] : m->currentQuests[1];
  QuestInfo& bull = &shoot == &m->currentQuests[0] ? m->currentQuests[1] : m->currentQuests[0];
  const int slot = &shoot == &m->currentQuests[0] ? 0 : 1;
  struct Step {
    QuestType type;
    int param;
    int delta;
    int shootAfter;
    int bullAfter;
  };
  const Step steps[] = {
      {QuestType::Shoot, 1, 1, 0, 0},             // another weapon
      {QuestType::Shoot, 2, 8, 8, 0},             // the quest's weapon
      {QuestType::Shoot, 2, 5, 10, 0},            // 8 + 5 of 10
      {QuestType::Shoot, 2, -3, 7, 0},            // lowered
      {QuestType::Shoot, 2, -50, 0, 0},           // never below 0
      {QuestType::Bullseye, -1, INT_MAX, 0, 10},  // saturates
      {QuestType::Reload, -1, 1, 0, 10},          // no open quest of that type
  };
  int refreshes = 0;
  m->OnQuestProgress = [&] { ++refreshes; };
  int expectedRefreshes = 0;
  for (const Step& s : steps) {
    QuestManager::RegisterProgress(s.type, s.param, s.delta);
    EXPECT_EQ(shoot.progress, s.shootAfter) << s.delta;
    EXPECT_EQ(bull.progress, s.bullAfter) << s.delta;
    const bool accepted = s.type != QuestType::Reload && !(s.type == QuestType::Shoot && s.param != 2);
    expectedRefreshes += accepted ? 1 : 0;
    EXPECT_EQ(refreshes, expectedRefreshes);
  }
  EXPECT_EQ(store().GetString(QuestManager::QuestKey(slot), ""), shoot.ToText());  // saved after each
  m->OnQuestProgress = nullptr;
}

// A quest whose type has no settings (stored by an older build) ignores its reports, saying so once.
TEST_F(QuestManagerTest, ReportForATypeWithoutSettingsIsIgnoredWithOneLine) {
  store().SetString("Quest_0", "1||2||0||5||1||False");
  QuestManager* m = Load(ManagerJson(1, 0, {{"Bullseye", 5, 50}}));
  ASSERT_EQ(m->currentQuests[0].type, QuestType::Reload);
  QuestManager::RegisterProgress(QuestType::Reload, 1);
  QuestManager::RegisterProgress(QuestType::Reload, 1);
  EXPECT_EQ(m->currentQuests[0].progress, 1);
  EXPECT_EQ(h.log().Count("Quest report for Reload ignored: typeSettings has no entry for that type"), 1);
}

TEST_F(QuestManagerTest, PaymentAddsOnceForAllFinishedQuestsAndSavesTheRecord) {
  QuestManager* m = Load(ManagerJson(3, 20, THREE));
  const int before = Coins();
  int coinNotices = 0;
  auto sub = Setting::Instance()->COIN.Subscribe([&](int) { ++coinNotices; });
  coinNotices = 0;
  QuestManager::RegisterProgress(QuestType::Bullseye, 100);
  QuestManager::RegisterProgress(QuestType::Reload, 100);
  std::vector<int> replaced;
  m->CompleteQuests(replaced);
  EXPECT_EQ(Coins(), before + 40);
  EXPECT_EQ(coinNotices, 1);
  EXPECT_EQ(Played(QuestManager::QUEST_COMPLETE_CLIP), 1);
  EXPECT_EQ(replaced.size(), 2u);
  EXPECT_TRUE(store().HasKey(Setting::PREFS_KEY));
  for (int slot : replaced) EXPECT_FALSE(m->currentQuests[slot].wasRewarded);
  // The coins paid count towards an open Money quest.
  for (const auto& q : m->currentQuests)
    if (q.type == QuestType::Money) {
      EXPECT_EQ(q.progress, 40);
    }
  sub.Dispose();
}

TEST(QuestText, RoundTripAndWhatDoesNotParse) {
  EXPECT_EQ(QuestInfo::Parse("1||4||0||100||100||True"), (QuestInfo{1, QuestType::Money, 0, 100, 100, true}));
  EXPECT_EQ(QuestInfo::Parse("3||5||2||40||12||false"), (QuestInfo{3, QuestType::Shoot, 2, 40, 12, false}));
  EXPECT_EQ(QuestInfo::Parse("-3||6||-1||4||0||FALSE"), (QuestInfo{-3, QuestType::BuySkin, -1, 4, 0, false}));
  const QuestInfo q{7, QuestType::Reload, 0, 12, 5, true};
  EXPECT_EQ(q.ToText(), "7||2||0||12||5||True");
  EXPECT_EQ(QuestInfo::Parse(q.ToText()), q);
  // A progress past its requirement is brought back inside it, so the quest can still finish.
  EXPECT_EQ(QuestInfo::Parse("1||1||0||10||25||False")->progress, 10);
  const char* bad[] = {
      "",
      "1||4||0||100||100",           // five pieces
      "1||4||0||100||100||True||x",  // seven
      "1||4||0||100||100||True||",   // an empty seventh
      "1||7||0||100||100||True",     // no such type
      "1||-1||0||100||100||True",
      "1||4||0||+100||100||True",  // a sign other than '-'
      "1||4||0|| 100||100||True",  // a space
      "1||4||0||1e2||100||True",
      "1||4||0||100||100||yes",
      "1||4||0||100||100||True ",
      "1||4||0||99999999999||0||True",  // beyond 32 bits
      "1||4||0||-||0||True",
      "1|4|0|100|100|True",
  };
  for (const char* text : bad) EXPECT_EQ(QuestInfo::Parse(text), std::nullopt) << text;
}

// A stored slot that does not parse, or one missing after maxQuests grew: that slot is drawn
// anew (seeing the kept ones, whose types it avoids), one line each, and the others are kept.
TEST_F(QuestManagerTest, MalformedOrMissingStoredSlotsAreRedrawn) {
  store().SetString("Quest_0", "4||1||0||5||3||False");
  store().SetString("Quest_1", "5||2||0||3||oops||False");
  store().SetInt("QuestOccurance_1", 1);
  QuestManager* m = Load(ManagerJson(3, 20, THREE));
  ASSERT_EQ(m->currentQuests.size(), 3u);
  EXPECT_EQ(m->currentQuests[0], (QuestInfo{4, QuestType::Bullseye, 0, 5, 3, false}));
  for (int slot : {1, 2}) {
    EXPECT_NE(m->currentQuests[slot].type, QuestType::Bullseye) << slot;
    EXPECT_NE(m->currentQuests[slot].type, QuestType::None) << slot;
    EXPECT_GE(m->currentQuests[slot].order, 5) << slot;
  }
  EXPECT_NE(m->currentQuests[1].type, m->currentQuests[2].type);
  EXPECT_EQ(h.log().Count("does not parse; a new quest is drawn for it"), 1);
  EXPECT_EQ(h.log().Count("Quest slot 2: no quest stored; a new quest is drawn for it"), 1);
  EXPECT_EQ(store().GetString("Quest_1", ""), m->currentQuests[1].ToText());
  EXPECT_EQ(store().GetString("Quest_2", ""), m->currentQuests[2].ToText());
}

TEST_F(QuestManagerTest, AuthoringThatCannotWorkIsRejectedAtLoad) {
  struct Case {
    std::string manager;
    const char* says;
  };
  const Case cases[] = {
      {ManagerJson(1, 0, {{"Reload", 0, 10, 1}}), "asks for a requirement of 0 or less"},
      {ManagerJson(1, 0, {{"Reload", 5, 10, -5}}), "asks for a requirement of 0 or less"},
      {ManagerJson(1, 0, {{"BuySkin", 1, 10, 0, 0, true, 0, 3}}, R"(, "db": "data/quest_catalogue.json")"),
       "covers camouflage 0, which is free"},
      {ManagerJson(0, 0, {}), "maxQuests must be at least 1"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Load(c.manager, "", &error), nullptr) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  std::string error;
  EXPECT_NE(Load(ManagerJson(1, 0, {{"BuySkin", 1, 10, 0, 0, true, 1, 3}},
                             R"(, "db": "data/quest_catalogue.json")"),
                 "", &error),
            nullptr)
      << error;
}

}  // namespace
}  // namespace tenring::test
