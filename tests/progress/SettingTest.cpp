// The progress holder: the first-run record, migrations, the camouflage repair, unreadable stored
// records, the coin balance's Money progress, the copy rule and the moments the record is saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/res/Assets.h"
#include "platform/res/DataAsset.h"
#include "platform/serial/Base64.h"
#include "platform/serial/NrbfWriter.h"
#include "progress/DataSaveFormat.h"
#include "progress/PrefsSerializer.h"
#include "progress/Setting.h"
#include "quests/QuestManager.h"
#include "tests/platform/store/StoreTestFiles.h"
#include "tests/support/GameHarness.h"
#include "weapon/GameMode.h"

namespace {
using tenring::DataBase;
using tenring::DataSave;
using tenring::PrefsSerializer;
using tenring::QuestManager;
using tenring::Setting;
using Lock = DataSave::ItemLock;

// Serves as a key in the asset cache: Game puts the catalogue there under this path and the
// scene's `db` field names the same path, so no such file is needed.
constexpr const char* SMALL_CATALOGUE = "data/small_catalogue.json";

// One weapon (cost 100), one part (id 2, cost 50), two camouflages (0 free, 1 for an advert) and
// one range (id 1, cost 200).
std::shared_ptr<DataBase> SmallCatalogue() {
  // The order of these entries is the order of the locks in FirstRunRecord, so a change here needs
  // the same change there.
  auto db = std::make_shared<DataBase>();
  db->lockList = {{"choose", 1, 100}, {"part", 2, 50}, {"camo", 0, 0}, {"camo", 1, -1}, {"range", 1, 200}};
  return db;
}

// Eight entries, weapon 0 to 7, for one item ("part2", "camo1"); locked except on the weapons given.
std::vector<Lock> PerWeapon(const std::string& item, std::initializer_list<int> unlockedOn = {}) {
  // The weapon number goes in front of the item: PerWeapon("camo1", {5}) gives "0camo1" to
  // "7camo1", all locked but "5camo1". The flag is isLock, so a weapon that is not found in the
  // list gives true.
  std::vector<Lock> out;
  for (int w = 0; w < 8; ++w)
    out.emplace_back(std::to_string(w) + item,
                     std::find(unlockedOn.begin(), unlockedOn.end(), w) == unlockedOn.end());
  return out;
}

// Keeps the order of the parts, which matters because lock lists are compared entry by entry.
std::vector<Lock> Joined(std::initializer_list<std::vector<Lock>> parts) {
  std::vector<Lock> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// What SmallCatalogue must turn into. The weapon and the range give one lock each and the part
// gives eight, one for each weapon. Camouflage 1 gives a global lock and eight more, while the
// free camouflage 0 has no global lock, only its eight. That makes 1 + 8 + 1 + 8 + 8 + 1 = 27
// entries, all locked. The version is 2, so loading this record again migrates nothing.
DataSave FirstRunRecord() {
  DataSave r;
  r.version = 2;
  r.itemLockList = Joined({{{"choose1", true}},
                           PerWeapon("part2"),
                           {{"camo1", true}},
                           PerWeapon("camo0"),
                           PerWeapon("camo1"),
                           {{"range1", true}}});
  r.partEquipLis.assign(8, DataSave::PartSet{});
  r.camoEquipList.assign(8, 0);
  return r;
}

// A fresh game (engine and in-memory store) with the small catalogue, recording quest reports.
// One at a time: the engine allows no second.
class Game {
 public:
  Game() {
    tr::AssetCache::Put(SMALL_CATALOGUE, SmallCatalogue());
    // The subscription captures `this`, so a Game must stay where it was built and must not be
    // copied.
    QuestManager::reported()
        .Subscribe([this](const QuestManager::Report& r) { reports.push_back(r); })
        .AddTo(bag);
  }

  // A scene holding a Setting on the small catalogue; its creation runs Init.
  Setting* LoadHolder(const std::string& scene = "first", const std::string& name = "Setting") {
    // Returns whatever Setting::Instance() finds, which is not always the holder in the scene just
    // loaded: one kept from an earlier load comes first. A failed load is reported with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    std::string error;
    const std::string json = R"({"name": ")" + scene + R"(", "objects": [{"name": ")" + name +
                             R"(", "components": [{"type": "Setting", "fields": {"db": ")" + SMALL_CATALOGUE +
                             R"("}}]}]})";
    EXPECT_NE(h.LoadSceneJson(json, &error), nullptr) << error;
    return Setting::Instance();
  }
  // Call it before LoadHolder, as the record is read when the holder is created.
  void Store(const DataSave& record) { PrefsSerializer::Save(Setting::PREFS_KEY, record); }
  DataSave Stored() {
    // Reads the store anew instead of looking at the holder's memory, so tests can tell a saved
    // record from one only changed in memory. An unreadable record fails the test and then gives a
    // default one, so the caller can go on.
    auto read = PrefsSerializer::Read(Setting::PREFS_KEY);
    EXPECT_TRUE(read.Ok()) << (read.Ok() ? "" : read.Error().Describe());
    return read.Ok() ? read.Value() : DataSave{};
  }
  int Money() const {
    // Adds up the progress of Money reports only; reports for other quest types count as 0.
    int n = 0;
    for (const auto& r : reports) n += r.questType == QuestManager::QuestType::Money ? r.progressDelta : 0;
    return n;
  }

  // The order of these members matters. The harness is built first, so the constructor's body
  // already has an engine to work with. Destruction runs the other way: the bag goes before the
  // vector its subscription writes to, and the harness goes last.
  tenring::test::GameHarness h;
  std::vector<QuestManager::Report> reports;
  tr::rx::SubscriptionBag bag;
};

// Lets a test with a single game use Game's members directly. Tests that go through a table use
// plain TEST under another suite name and build a new game for each row, since GoogleTest does not
// let TEST and TEST_F share a suite.
class SettingTest : public testing::Test, public Game {};

TEST_F(SettingTest, FirstRunBuildsTheRecordFromTheCatalogueInItsOrderAndStoresIt) {
  Setting* s = LoadHolder();
  ASSERT_NE(s, nullptr);
  // Checked in memory here and in the store on the next line, because a first run must also write
  // the new record without waiting for a later save.
  EXPECT_EQ(s->ds, FirstRunRecord());
  EXPECT_EQ(Stored(), FirstRunRecord());
  EXPECT_TRUE(h.log().Contains("NEW DATA"));
  EXPECT_EQ(s->COIN.Value(), 0);
}

TEST(Setting, StoredRecordsAreMigratedByVersionAndRepaired) {
  struct Case {
    const char* what;
    int version;
    std::vector<Lock> locks;
    std::vector<int> camo;
    std::vector<Lock> expectedLocks;
    std::vector<int> expectedCamo;
  } cases[] = {
      {"version 0 gains the per-weapon camouflages, forgets fitted ones, gains the ranges",
       0,
       {{"choose1", false}},
       {3, 1, 0, 0, 2, 0, 0, 1},
       Joined({{{"choose1", false}}, PerWeapon("camo0"), PerWeapon("camo1"), {{"range1", true}}}),
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {"version 1 gains only the ranges",
       1,
       Joined({{{"choose1", true}}, PerWeapon("camo1")}),
       {1, 0, 0, 0, 0, 0, 0, 1},
       Joined({{{"choose1", true}}, PerWeapon("camo1"), {{"range1", true}}}),
       {1, 0, 0, 0, 0, 0, 0, 1}},
      {"version 2 is not migrated but repaired",
       2,
       Joined({{{"camo1", true}}, PerWeapon("camo1", {5})}),
       {0, 0, 0, 0, 0, 1, 0, 0},
       Joined({{{"camo1", true}}, PerWeapon("camo1", {0, 1, 2, 3, 4, 5, 6, 7})}),
       {0, 0, 0, 0, 0, 1, 0, 0}},
  };
  // Migration adds only what a version lacked, not everything in the catalogue: no row gains
  // "part2". The version 0 row keeps its unlocked "choose1" and has its fitted camouflages set to
  // 0, while version 1 keeps them. In the version 2 row, weapon 5 alone has camouflage 1, so all
  // eight weapons get it; the global lock stays, and "range1" is not added.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game fresh;
    DataSave old;
    old.coin = 420;
    old.version = c.version;
    old.itemLockList = c.locks;
    // Part 4 is fitted on every weapon so that the later comparison shows that no version's
    // migration touches the fitted parts.
    old.partEquipLis.assign(8, DataSave::PartSet{{4}});
    old.camoEquipList = c.camo;
    fresh.Store(old);
    Setting* s = fresh.LoadHolder();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ds.version, 2);
    EXPECT_EQ(s->ds.coin, 420);
    EXPECT_EQ(s->COIN.Value(), 420);
    EXPECT_EQ(s->ds.itemLockList, c.expectedLocks);
    EXPECT_EQ(s->ds.camoEquipList, c.expectedCamo);
    EXPECT_EQ(s->ds.partEquipLis, old.partEquipLis);
    // The store must already hold the migrated record, or the next start would read the old
    // version again.
    EXPECT_EQ(fresh.Stored(), s->ds) << "stored back";
    EXPECT_FALSE(fresh.h.log().Contains("NEW DATA"));
  }
}

TEST(SettingRepairCamo, UnlocksACamouflageOnEveryWeaponOnlyWhenSomeButNotAllAreUnlocked) {
  struct Case {
    const char* what;
    std::vector<Lock> before;
    std::vector<Lock> after;
  } cases[] = {
      {"one of eight unlocked: all unlocked", PerWeapon("camo3", {0}),
       PerWeapon("camo3", {0, 1, 2, 3, 4, 5, 6, 7})},
      {"seven of eight unlocked: all unlocked", PerWeapon("camo3", {0, 1, 2, 3, 4, 5, 6}),
       PerWeapon("camo3", {0, 1, 2, 3, 4, 5, 6, 7})},
      {"all eight locked stay locked", PerWeapon("camo3"), PerWeapon("camo3")},
      {"the global entry is neither counted nor changed",
       Joined({{{"camo3", true}}, PerWeapon("camo3", {2})}),
       Joined({{{"camo3", true}}, PerWeapon("camo3", {0, 1, 2, 3, 4, 5, 6, 7})})},
      {"a locked global entry alone is left", {{"camo3", true}}, {{"camo3", true}}},
      {"camouflage 6 is the last one repaired", PerWeapon("camo6", {7}),
       PerWeapon("camo6", {0, 1, 2, 3, 4, 5, 6, 7})},
      {"camouflage 7 is not repaired", PerWeapon("camo7", {7}), PerWeapon("camo7", {7})},
      {"each camouflage on its own", Joined({PerWeapon("camo1", {3}), PerWeapon("camo2")}),
       Joined({PerWeapon("camo1", {0, 1, 2, 3, 4, 5, 6, 7}), PerWeapon("camo2")})},
  };
  // Of the eight weapon locks of one camouflage, a count of 0 or 8 unlocked is left alone and 1 to
  // 7 becomes 8. The rows try both ends, 1 and 7. The global lock has no weapon number in front
  // and takes no part, and camouflage 7 lies outside the repaired range, so its single unlocked
  // weapon stays single.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataSave record;
    record.itemLockList = c.before;
    // Works on a bare record, so this test needs no engine, store or catalogue.
    Setting::RepairCamo(record);
    EXPECT_EQ(record.itemLockList, c.after);
  }
}

// A graph that decodes as NRBF but is not a progress record: the record's classes renamed.
std::string ForeignGraph() {
  // Only the class name changes and the fields stay, so the Base64 and NRBF steps succeed and the
  // refusal has to come from the check of the record itself.
  tr::NrbfGraph graph = tenring::DataSaveFormat::ToGraph(FirstRunRecord());
  for (std::uint32_t i = 0; i < graph.ClassCount(); ++i)
    if (graph.Class(i).name == "DataSave") graph.Class(i).name = "HighScores";
  return tr::Base64Encode(tr::NrbfWriter::Write(graph));
}

// Each row is refused at a different step: no text at all, the Base64 decoding, the NRBF reading,
// and the check of the record's class. The logged reason shows which step it was.
TEST(Setting, AnUnreadableRecordIsKeptAsideUnderItsOwnKeyAndAFreshOneStarts) {
  const struct {
    const char* what;
    std::string text;
    const char* reason;  // part of the logged reason
  } cases[] = {
      {"an empty text", "", "the text is empty"},
      {"bad Base64", "not*base64!", "Base64"},
      {"bytes that are not NRBF", tr::Base64Encode(std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}),
       "at byte"},
      {"a graph that is not a progress record", ForeignGraph(), "HighScores"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game fresh;
    fresh.h.store().SetString(Setting::PREFS_KEY, c.text);
    Setting* s = fresh.LoadHolder();
    ASSERT_NE(s, nullptr);

    // The new key contains the time, which the test cannot know beforehand, so the key is taken
    // from the log line and then looked up in the store.
    std::vector<std::string> lines;
    for (const auto& line : fresh.h.log().Lines())
      if (line.text.find("cannot be read") != std::string::npos) lines.push_back(line.text);
    ASSERT_EQ(lines.size(), 1u) << "one line";
    // The match points into lines[0] and does not copy it, so `lines` must stay unchanged while
    // `key` is in use.
    std::smatch key;
    ASSERT_TRUE(std::regex_search(lines[0], key, std::regex(R"(data\.unreadable-\d{8}T\d{6}Z)"))) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    EXPECT_TRUE(fresh.h.store().HasKey(key.str()));
    // The fallback is "?" because one row stores an empty text: with an empty fallback, a missing
    // key would look like a kept text.
    EXPECT_EQ(fresh.h.store().GetString(key.str(), "?"), c.text) << "the text is kept as it was";
    EXPECT_EQ(s->ds, FirstRunRecord()) << "a fresh record, as on a first run";
    EXPECT_EQ(fresh.Stored(), FirstRunRecord());
  }
}

TEST_F(SettingTest, TwoUnreadableRecordsInOneSecondKeepBoth) {
  h.store().SetString(Setting::PREFS_KEY, "first*");
  Setting* s = LoadHolder();
  ASSERT_NE(s, nullptr);
  // The first load has put a fresh record under this key, so a second bad text must replace it
  // before Init is run again by hand on the same holder.
  h.store().SetString(Setting::PREFS_KEY, "second*");
  s->Init();
  std::vector<std::string> kept;
  for (const auto& line : h.log().Lines()) {
    std::smatch key;
    // This pattern is looser than the one in the test above: it also takes digits and hyphens
    // after the Z. Two keys with the same time that differ only in such an ending are then read in
    // full and not cut to the same text.
    if (std::regex_search(line.text, key, std::regex(R"(data\.unreadable-[0-9TZ-]+)")))
      kept.push_back(key.str());
  }
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_NE(kept[0], kept[1]);
  EXPECT_EQ(h.store().GetString(kept[0], ""), "first*");
  EXPECT_EQ(h.store().GetString(kept[1], ""), "second*");
}

TEST_F(SettingTest, ShortPerWeaponListsArePadded) {
  DataSave old = FirstRunRecord();
  // Two part sets and one camouflage where eight of each are needed. The stored values must stay
  // at the front and the gaps be filled with empty sets and zeros, so {4} becomes 4 followed by
  // seven zeros.
  old.partEquipLis = {DataSave::PartSet{{1, 2}}, DataSave::PartSet{{3}}};
  old.camoEquipList = {4};
  Store(old);
  Setting* s = LoadHolder();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->ds.partEquipLis.size(), 8u);
  ASSERT_EQ(s->ds.camoEquipList.size(), 8u);
  EXPECT_EQ(s->ds.partEquipLis[0].numEquipPart, (std::vector<int>{1, 2}));
  EXPECT_EQ(s->ds.partEquipLis[1].numEquipPart, (std::vector<int>{3}));
  EXPECT_TRUE(s->ds.partEquipLis[7].numEquipPart.empty());
  EXPECT_EQ(s->ds.camoEquipList, (std::vector<int>{4, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SettingTest, CoinRisesAloneAreMoneyProgressAndTheRecordFollowsTheBalance) {
  DataSave old = FirstRunRecord();
  old.coin = 10;
  Store(old);
  Setting* s = LoadHolder();
  ASSERT_NE(s, nullptr);
  // Going from nothing to the stored 10 must not count as earning 10 coins, or every start would
  // move the Money quests on.
  EXPECT_EQ(Money(), 0) << "loading the balance is no gain";
  const struct {
    const char* what;
    int to;
    bool force;
    int money;
  } steps[] = {
      {"10 to 25", 25, false, 15},
      {"25 to 5", 5, false, 0},
      {"the same balance forced again", 5, true, 0},
      {"5 to 6", 6, false, 1},
  };
  // A step counts only what the balance rose by since the step before: 10 to 25 gives 15, the fall
  // to 5 gives 0, and 5 to 6 gives 1 although 25 was reached earlier. The forced step notifies
  // without a change, so its rise is 0. Reports are cleared each time so that steps do not add up.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    reports.clear();
    if (step.force)
      s->COIN.ForceNotify(step.to);
    else
      s->COIN.SetValue(step.to);
    EXPECT_EQ(Money(), step.money);
    EXPECT_EQ(s->ds.coin, step.to);
  }
  EXPECT_EQ(Stored().coin, 10) << "the balance reaches the store only when the record is saved";
}

TEST_F(SettingTest, TheFirstHolderSurvivesSceneLoadsAndLaterCopiesDestroyThemselves) {
  Setting* first = LoadHolder("first", "First");
  ASSERT_NE(first, nullptr);
  // This balance is in memory only, while the store still holds 0. A holder that had read the
  // record again would show 0, so 300 later proves that the first one is untouched.
  first->COIN.SetValue(300);
  const tr::Ref<tr::Component> firstRef = first->Self();

  Setting* found = LoadHolder("second", "Second");
  EXPECT_EQ(found, first);
  // The holders are counted only after a full frame has run with the second scene loaded.
  h.Step();
  ASSERT_TRUE(firstRef);
  EXPECT_TRUE(h.engine().IsKeptAcrossLoads(&first->object()));
  EXPECT_EQ(first->COIN.Value(), 300) << "the record in memory is the first holder's";
  int holders = 0;
  // The list may still name a holder that is already destroyed, so such entries are skipped in the
  // count.
  for (Setting* s : Setting::Loaded()) holders += s->IsDestroyed() ? 0 : 1;
  EXPECT_EQ(holders, 1) << "the second copy destroyed itself";
  EXPECT_EQ(Stored().coin, 0) << "and did not write its own record over the first's";
}

TEST(Setting, TheRecordIsSavedOnPauseQuitAndTheGameModesDisable) {
  const struct {
    const char* what;
    void (*act)(tenring::test::GameHarness&);
  } moments[] = {
      {"pause", [](tenring::test::GameHarness& g) { g.engine().SetPaused(true); }},
      {"resume",
       [](tenring::test::GameHarness& g) {
         // Pausing saves as well, so the balance is raised by one between pause and resume. The
         // pause stores 777, and only a save on resume can bring 778 to the store.
         g.engine().SetPaused(true);
         Setting::Instance()->COIN.SetValue(Setting::Instance()->COIN.Value() + 1);
         g.engine().SetPaused(false);
       }},
      {"quit", [](tenring::test::GameHarness& g) { g.engine().Quit(); }},
      {"the game mode's disable",
       [](tenring::test::GameHarness&) { tenring::GameMode::Instance()->object().SetActive(false); }},
  };
  for (const auto& moment : moments) {
    SCOPED_TRACE(moment.what);
    tenring::test::GameHarness game;
    ASSERT_NE(game.LoadScene("game"), nullptr);
    // One frame runs first, so the moment under test meets a game already in motion. The "game"
    // scene supplies both the Setting and the GameMode that the last row disables.
    game.Step();
    Setting* s = Setting::Instance();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(tenring::GameMode::Instance(), nullptr);
    s->COIN.SetValue(777);
    // Shows that setting the balance saves nothing by itself; without this check, the final
    // comparison could pass although the moment did nothing.
    ASSERT_NE(PrefsSerializer::Read(Setting::PREFS_KEY).Value().coin, 777);
    moment.act(game);
    // Compared with the live balance and not with 777, because the resume row changes it to 778.
    EXPECT_EQ(PrefsSerializer::Read(Setting::PREFS_KEY).Value().coin, s->COIN.Value());
  }
}

TEST(DataBaseCatalogue, BadEntriesAreRejectedAtLoadNamingTheFileAndTheEntry) {
  const struct {
    const char* what;
    const char* list;
    const char* says;
  } cases[] = {
      {"a repeated item",
       R"({"nameObj": "camo", "id": 2, "cost": 5}, {"nameObj": "camo", "id": 2, "cost": 7})",
       R"(lockList[1] ("camo" 2): the same item as lockList[0])"},
      {"an unknown category word", R"({"nameObj": "skin", "id": 1, "cost": 5})",
       R"(lockList[0] ("skin" 1): unknown category word)"},
      {"a cost below -1",
       R"({"nameObj": "part", "id": 1, "cost": 5}, {"nameObj": "choose", "id": 3, "cost": -2})",
       R"(lockList[1] ("choose" 3): cost -2 is below -1)"},
      {"a camouflage id above 9", R"({"nameObj": "camo", "id": 10, "cost": 5})",
       R"(lockList[0] ("camo" 10): camouflage ids go up to 9)"},
  };
  // In the rows with two entries the first is valid, so the message must name index 1 for the
  // faulty one. The repeated camouflage has costs 5 and 7, which shows that word and id alone make
  // two entries the same item.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tenring::test::GameHarness g;
    tr::test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "data");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the cache reads it.
    std::ofstream(dir.Path() / "data" / "bad_catalogue.json")
        << R"({"type": "DataBase", "fields": {"lockList": [)" << c.list << "]}}";
    // With the temporary folder as a further root, the relative path "data/bad_catalogue.json"
    // leads to the file just written.
    tr::Assets::AddGeneratedRoot(dir.Path());
    auto loaded = tr::AssetCache::Load("data/bad_catalogue.json");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error.find('\n'), std::string::npos) << "one line";
    EXPECT_NE(loaded.error.find("data/bad_catalogue.json"), std::string::npos) << loaded.error;
    EXPECT_NE(loaded.error.find(c.says), std::string::npos) << loaded.error;
  }
}

// Loading applies the same checks as above, so a bad entry in the real catalogue fails here with a
// message naming it.
TEST(DataBaseCatalogue, TheShippedCatalogueLoads) {
  tenring::test::GameHarness g;
  auto loaded = tr::AssetCache::Load("data/data_base.json");
  ASSERT_TRUE(loaded) << loaded.error;
}

}  // namespace
