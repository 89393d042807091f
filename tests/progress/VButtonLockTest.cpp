// Lock buttons on a small shop: what they show, the dialogs they open, and what a success pays,
// unlocks and reports. The dialog is the offer protocol; VAdsPopup::Confirm stands in for the
// player's yes that has paid off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/VAdsPopup.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "progress/LockPriceList.h"
#include "progress/Setting.h"
#include "progress/VButtonLock.h"
#include "quests/QuestManager.h"
#include "tests/progress/WidgetFixture.h"

namespace {
using tenring::DataBase;
using tenring::DataSave;
using tenring::QuestManager;
using tenring::Setting;
using tenring::VAdsPopup;
using tenring::VButtonLock;
using Offer = VAdsPopup::Offer;
using Quest = QuestManager::QuestType;

// Coins paid for watching an advert. Open writes it into the catalogue, and the expected offers
// and balances below are built from it.
constexpr int COIN_FOR_ADS = 50;

// A shop entry priced per weapon, as the pads' entries are: derived from the price list.
class PadEntry : public tenring::LockPriceList {
 public:
  int groupPart = 0;
  // The base fields are visited first, so a derived entry reads its costList, and has it checked,
  // just as a plain price list does.
  void Fields(tr::FieldVisitor& f) override {
    LockPriceList::Fields(f);
    f("groupPart", groupPart);
  }
};

// A lock button at (x, 0) from the canvas centre, with its lock image, its coin mark and the
// price text inside the mark. `extra` adds components to the button's object.
std::string LockButton(const std::string& name, int x, const std::string& fields,
                       const std::string& extra = "") {
  // The ids of the lock image, coin mark and price text are made from name, so two buttons in one
  // scene keep their references apart as long as their names differ. The text in fields goes into
  // the VButtonLock object without braces, and extra must begin with a comma because it continues
  // the component list.
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [)" +
         std::to_string(x) + R"(, 0], "sizeDelta": [100, 100]}},
      {"type": "Image"},
      {"type": "VButtonLock", "fields": {"soundNames": ["-"], "lockImage": {"ref": ")" +
         name + R"(-lock"}, "coinObj": {"ref": ")" + name + R"(-coins"}, "costText": {"ref": ")" + name +
         R"(-cost"}, )" + fields + "}}" + extra + R"(],
    "children": [{"id": ")" +
         name + R"(-lock", "name": "Lock", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                 {"id": ")" +
         name + R"(-coins", "name": "Coins", "components": [{"type": "RectTransform"}], "children": [
                   {"id": ")" +
         name + R"(-cost", "name": "Cost", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";
}
// Gives a price list component for the extra argument of LockButton, including the leading comma.
// The position in costList is the weapon number that a button's chooseID selects.
std::string Prices(const std::string& type, const std::string& costList) {
  return R"(, {"type": ")" + type + R"(", "fields": {"costList": )" + costList + "}}";
}
// The progress holder, and a canvas whose shop starts inactive so that its buttons are enabled
// once the record is filled in.
std::string ShopScene(const std::string& buttons) {
  // Setting is part of the scene, so the scene must be loaded before the record can be filled in.
  // Canvas and shop are both 1920 by 1080 and centred, so a button's x is also the x to click.
  return R"({"objects": [{"name": "Progress", "components": [{"type": "Setting"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [1920, 1080]}},
      {"type": "Canvas"}], "children": [{"name": "Shop", "active": false, "components": [{"type": "RectTransform",
      "fields": {"sizeDelta": [1920, 1080]}}], "children": [)" +
         buttons + "]}]}]}";
}

// Records what the buttons send out: clicks passed on to the game, quest reports and offered
// dialogs. A test opens a shop with a chosen record, balance and catalogue, clicks, and compares
// these lists with the balance and lock entries in Setting.
class VButtonLockTest : public tenring::test::WidgetTest {
 protected:
  VButtonLockTest() {
    // PadEntry exists only in this test, so its name has to be registered before a scene that uses
    // it is loaded.
    tr::ComponentRegistry::Register<PadEntry>("PadEntry");
    // A click is noted as name and id without a weapon number, for example "choose3".
    lockClicks = VButtonLock::onClickLockButton().Subscribe(
        [this](VButtonLock* b) { passed.push_back(b->nameObject + std::to_string(b->id)); });
    quests =
        QuestManager::reported().Subscribe([this](const QuestManager::Report& r) { reports.push_back(r); });
    offers = VAdsPopup::offered().Subscribe([this](const Offer& o) { offered.push_back(o); });
  }
  // The streams are static and their handlers hold this fixture's address, so they must be dropped
  // before it is destroyed. Clearing disPopup also removes an offer that was never confirmed,
  // which would otherwise be waiting for the next test.
  ~VButtonLockTest() override {
    lockClicks.Dispose();
    quests.Dispose();
    offers.Dispose();
    VAdsPopup::disPopup.Clear();
  }

  // Loads the shop, fills in the record and the catalogue, then opens the shop with nothing
  // recorded yet.
  void Open(const std::string& buttons, std::vector<DataSave::ItemLock> locks, int coins,
            std::vector<DataBase::ItemLock> catalogue = {}) {
    // The order matters: the shop is loaded inactive, then locks, catalogue and coins are set, and
    // only then is it opened, because the buttons read them when they are enabled. The recorded
    // lists are emptied last, so they hold nothing from the setup.
    Load(ShopScene(buttons));
    setting = Setting::Instance();
    ASSERT_NE(setting, nullptr);
    setting->ds.itemLockList = std::move(locks);
    // A new catalogue is made on each call, so the cases of a loop cannot leave prices behind for
    // one another.
    auto base = std::make_shared<DataBase>();
    base->coinForAds = COIN_FOR_ADS;
    base->lockList = std::move(catalogue);
    setting->db.asset = base;
    setting->COIN.SetValue(coins);
    Reopen();
    offered.clear();
    reports.clear();
    passed.clear();
  }
  // Closes and opens the shop: every button works out its cost and lock state again.
  void Reopen() {
    tr::Object& shop = On<tr::ui::RectTransform>("Shop")->object();
    // The first time the shop is already inactive and this changes nothing; later it is what makes
    // the next line enable the buttons again.
    shop.SetActive(false);
    shop.SetActive(true);
    h.Step();
  }
  // Takes the full entry name: "choose3" for a global item, or with the weapon number in front, as
  // in "1part7", for an item kept per weapon.
  bool Locked(const std::string& nameObjId) const { return setting->GetSaveLockValue(nameObjId); }
  int Coins() const { return setting->COIN.Value(); }
  // Adds up the progress of the matching reports instead of counting them, so one report with a
  // delta of 2 gives 2.
  int Reported(Quest type) const {
    int n = 0;
    for (const auto& r : reports) n += r.questType == type ? r.progressDelta : 0;
    return n;
  }

  Setting* setting = nullptr;
  tr::rx::Subscription lockClicks, quests, offers;
  std::vector<std::string> passed;
  std::vector<QuestManager::Report> reports;
  std::vector<Offer> offered;
};

// A weapon for 300 coins.
const std::vector<DataBase::ItemLock> WEAPON_3 = {{"choose", 3, 300}};

TEST_F(VButtonLockTest, BuyingWithEnoughAndWithTooFewCoins) {
  struct Case {
    int balance;
    Offer offer;
    int balanceAfter;
    bool lockedAfter;
    int videoAds;
    Offer nextOffer;  // num 0: the next click passes to the game
  };
  // With 100 coins the dialog is number 1, an advert worth 50 coins: the balance becomes 150 and
  // the item stays locked, so the next click offers the same again with the new balance. With 500
  // coins dialog 2 sells the item and leaves 500 - 300 = 200. A balance of exactly 300 is enough
  // and ends at 0.
  const Case cases[] = {
      {100,
       {1, COIN_FOR_ADS, 300, 100},
       100 + COIN_FOR_ADS,
       true,
       1,
       {1, COIN_FOR_ADS, 300, 100 + COIN_FOR_ADS}},
      {500, {2, 0, 300, 0}, 200, false, 0, {}},
      {300, {2, 0, 300, 0}, 0, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("balance " + std::to_string(c.balance));
    Open(LockButton("Weapon", 0, R"("nameObject": "choose", "id": 3)"), {{"choose3", true}}, c.balance,
         WEAPON_3);
    auto* button = On<VButtonLock>("Weapon");
    EXPECT_EQ(button->cost, 300);
    EXPECT_EQ(button->numLock, VButtonLock::LOCKED_FOR_COINS);

    ClickAt({0, 0});
    ASSERT_EQ(offered, std::vector<Offer>{c.offer});
    EXPECT_EQ(Coins(), c.balance) << "nothing changes before the dialog succeeds";
    // The log is emptied so that the save message looked for below can only come from the
    // confirmation.
    h.log().Clear();
    VAdsPopup::Confirm();
    EXPECT_EQ(Coins(), c.balanceAfter);
    EXPECT_EQ(Locked("choose3"), c.lockedAfter);
    // The message has to appear when the item was unlocked and has to be absent when the advert
    // merely paid coins.
    EXPECT_EQ(h.log().Contains("Lock Save: choose3 False"), !c.lockedAfter);
    EXPECT_EQ(button->numLock, c.lockedAfter ? VButtonLock::LOCKED_FOR_COINS : VButtonLock::UNLOCKED);
    EXPECT_EQ(Reported(Quest::VideoAds), c.videoAds);
    // A second success for the same dialog must not pay or charge again.
    VAdsPopup::Confirm();
    EXPECT_EQ(Coins(), c.balanceAfter) << "only the first success counts";
    EXPECT_TRUE(passed.empty());

    offered.clear();
    ClickAt({0, 0});
    // An unlocked button opens no dialog any more and hands its click to the game instead.
    if (c.nextOffer.num == 0) {
      EXPECT_TRUE(offered.empty());
      EXPECT_EQ(passed, std::vector<std::string>{"choose3"});
    } else {
      EXPECT_EQ(offered, std::vector<Offer>{c.nextOffer});
      EXPECT_TRUE(passed.empty());
    }
  }
}

TEST_F(VButtonLockTest, OneAdvertUnlocksACamouflageForAllEightWeapons) {
  // Besides the entries per weapon there are two that must survive: the global "camo4" and another
  // camouflage of the chosen weapon.
  std::vector<DataSave::ItemLock> locks = {{"camo4", true}, {"2camo5", true}};
  for (int weapon = 0; weapon < Setting::WEAPON_COUNT; ++weapon)
    locks.emplace_back(std::to_string(weapon) + "camo4", true);
  // chooseID 2 picks the third price, -1, which means an advert. The other weapons cost 100 in the
  // same list, yet the advert unlocks the camouflage for them as well.
  Open(LockButton("Camo", 0, R"("nameObject": "camo", "id": 4, "chooseID": 2)",
                  Prices("LockPriceList", "[100, 100, -1, 100, 100, 100, 100, 100]")),
       locks, 1000);
  auto* button = On<VButtonLock>("Camo");
  EXPECT_EQ(button->cost, -1);
  EXPECT_EQ(button->numLock, VButtonLock::LOCKED_FOR_ADVERT);

  ClickAt({0, 0});
  // An advert offer is number 3 and carries no amounts, since no coins change hands.
  EXPECT_EQ(offered, (std::vector<Offer>{{3, 0, 0, 0}}));
  VAdsPopup::Confirm();
  for (int weapon = 0; weapon < Setting::WEAPON_COUNT; ++weapon)
    EXPECT_FALSE(Locked(std::to_string(weapon) + "camo4")) << "weapon " << weapon;
  EXPECT_TRUE(Locked("camo4")) << "the global entry is left as it was";
  EXPECT_TRUE(Locked("2camo5"));
  EXPECT_EQ(Coins(), 1000);
  // There is a single report with the camouflage's id, not one per weapon, and nothing else is
  // reported along with it.
  EXPECT_EQ(reports, (std::vector<QuestManager::Report>{{Quest::BuySkin, 4, 1}}));
  EXPECT_EQ(button->numLock, VButtonLock::UNLOCKED);
  EXPECT_FALSE(button->lockImage->enabled());
}

// A free item is free whatever its entry says (a first record locks camouflage 0 everywhere).
TEST_F(VButtonLockTest, FreeItemsShowUnlockedAndPassClicksStraightThoughTheirEntryIsLocked) {
  struct Case {
    std::string what;
    std::string fields;
    std::string prices;
    std::string item;
  };
  // Free is reached in four ways: a 0 in a plain price list, a 0 in a derived one, a catalogue
  // cost of 0, and no catalogue entry at all. Each entry is recorded as locked, so the price alone
  // has to decide.
  const Case cases[] = {
      {"part free for this weapon", R"("nameObject": "part", "id": 7, "chooseID": 1)",
       Prices("LockPriceList", "[500, 0]"), "1part7"},
      {"camouflage 0 on a derived pad entry", R"("nameObject": "camo", "id": 0, "chooseID": 5)",
       Prices("PadEntry", "[0, 0, 0, 0, 0, 0]"), "5camo0"},
      {"global item of cost 0", R"("nameObject": "range", "id": 0)", "", "range0"},
      {"global item missing from the catalogue", R"("nameObject": "range", "id": 9)", "", "range9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(LockButton("B", 0, c.fields, c.prices), {{c.item, true}}, 0, {{"range", 0, 0}});
    auto* button = On<VButtonLock>("B");
    EXPECT_EQ(button->cost, 0);
    EXPECT_EQ(button->numLock, VButtonLock::UNLOCKED);
    ClickAt({0, 0});
    // The click carries no weapon number, so the leading digit is cut off: "1part7" is expected as
    // "part7". The "range" items have no digit and are compared whole.
    EXPECT_EQ(passed, std::vector<std::string>{c.item.substr(c.item.front() == 'r' ? 0 : 1)});
    EXPECT_TRUE(offered.empty());
    EXPECT_TRUE(Locked(c.item)) << "passing a free item on writes nothing";
  }
}

TEST_F(VButtonLockTest, UnlockingEverythingReachesEveryEntry) {
  std::vector<DataSave::ItemLock> locks = {{"choose3", true}, {"range1", true}, {"camo0", true}};
  for (int weapon = 0; weapon < Setting::WEAPON_COUNT; ++weapon)
    locks.emplace_back(std::to_string(weapon) + "camo0", true);
  Open(LockButton("Weapon", 0, R"("nameObject": "choose", "id": 3)"), locks, 0, WEAPON_3);
  // Despite its name this call clears the lock on the entries, global ones and those per weapon
  // alike.
  setting->OnLockAllItem();
  for (const auto& lock : setting->ds.itemLockList) EXPECT_FALSE(lock.isLock) << lock.nameObjId;
  // The record changed behind the button's back, so the shop is reopened to make it work out its
  // state again.
  Reopen();
  EXPECT_EQ(On<VButtonLock>("Weapon")->numLock, VButtonLock::UNLOCKED);
  ClickAt({0, 0});
  EXPECT_EQ(passed, std::vector<std::string>{"choose3"});
  EXPECT_TRUE(offered.empty());
}

// Only one offer is live: opening B's dialog drops A's handler, whatever A offered.
TEST_F(VButtonLockTest, DismissedDialogReplacedByAnotherItemsDialogPaysOnlyForTheNewItem) {
  struct Case {
    std::string what;
    int costA;
    int numA;
  };
  // With 500 coins the prices 300, 900 and -1 give A the three kinds of dialog: 2 to buy, 1 when
  // short of coins, 3 for an advert.
  const Case cases[] = {{"A to buy", 300, 2}, {"A short of coins", 900, 1}, {"A for an advert", -1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(LockButton("A", -300, R"("nameObject": "choose", "id": 3)") + ", " +
             LockButton("B", 300, R"("nameObject": "choose", "id": 4)"),
         {{"choose3", true}, {"choose4", true}}, 500, {{"choose", 3, c.costA}, {"choose", 4, 200}});
    ClickAt({-300, 0});
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].num, c.numA);
    // B is clicked while A's offer is still unanswered, so the confirmation below could reach
    // either handler.
    ClickAt({300, 0});
    EXPECT_EQ(offered.back(), (Offer{2, 0, 200, 0}));
    VAdsPopup::Confirm();
    // B alone is paid for: 500 - 200 = 300. Had A's handler run as well, the balance, A's lock or
    // the reports would differ.
    EXPECT_EQ(Coins(), 300);
    EXPECT_TRUE(Locked("choose3"));
    EXPECT_FALSE(Locked("choose4"));
    // No advert may be counted or skin reported, even when the dropped offer was for an advert.
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(On<VButtonLock>("A")->numLock,
              c.costA < 0 ? VButtonLock::LOCKED_FOR_ADVERT : VButtonLock::LOCKED_FOR_COINS);
  }
}

TEST_F(VButtonLockTest, ViewShowsTheLockImageForAnAdvertTheCoinMarkForCoinsAndThePrice) {
  Open(LockButton("Weapon", 0, R"("nameObject": "choose", "id": 3)"), {{"choose3", true}}, 0, WEAPON_3);
  auto* button = On<VButtonLock>("Weapon");
  struct Case {
    int numLock;
    bool lockImage;
    bool coins;
  };
  for (const Case& c :
       {Case{VButtonLock::LOCKED_FOR_ADVERT, true, false}, Case{VButtonLock::UNLOCKED, false, false},
        Case{VButtonLock::LOCKED_FOR_COINS, false, true}}) {
    SCOPED_TRACE("numLock " + std::to_string(c.numLock));
    // The state is set directly and checked without stepping a frame, so the view has to follow
    // numLock at once. The order of the cases makes each image or mark change from what the
    // previous case left.
    button->numLock = c.numLock;
    EXPECT_EQ(button->lockImage->enabled(), c.lockImage);
    EXPECT_EQ(button->coinObj->activeSelf(), c.coins);
    // The price text stays the same in all three states; what hides it when there is nothing to
    // pay is the coin mark around it.
    EXPECT_EQ(button->costText->text, "300");
  }
}

// A button of another type shows nothing of the lock, and a click on a locked item does nothing.
TEST_F(VButtonLockTest, ButtonOfAnotherTypeShowsNoLockAndIgnoresClicksOnLockedItems) {
  struct Case {
    std::string item;
    int cost;
    bool locked;
    bool passes;
  };
  // The last case is free but recorded as locked: the price still wins for this type of button,
  // and the click passes.
  const Case cases[] = {{"locked for coins", 300, true, false},
                        {"locked for an advert", -1, true, false},
                        {"unlocked", 300, false, true},
                        {"free", 0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The balance of 1000 covers the price of 300, so a missing offer cannot be put down to too
    // few coins.
    Open(LockButton("Weapon", 0, R"("nameObject": "choose", "id": 3, "typeButton": 1)"),
         {{"choose3", c.locked}}, 1000, {{"choose", 3, c.cost}});
    auto* button = On<VButtonLock>("Weapon");
    // The lock image and coin mark keep their authored state and the price text stays empty,
    // because this type leaves the lock view alone.
    EXPECT_TRUE(button->lockImage->enabled()) << "as authored";
    EXPECT_TRUE(button->coinObj->activeSelf()) << "as authored";
    EXPECT_EQ(button->costText->text, "");
    ClickAt({0, 0});
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(passed.size(), c.passes ? 1u : 0u);
    EXPECT_EQ(Coins(), 1000);
  }
}

TEST_F(VButtonLockTest, PricesThatCannotBeRightAreRejectedAtLoad) {
  struct Case {
    std::string what;
    std::string fields;
    std::string prices;
    std::string error;  // empty: the scene loads
  };
  const std::string part = R"("nameObject": "part", "id": 1)";
  // The lowest price allowed is -1, for an advert; anything below it is reported with the object's
  // name and its position in the list. With three prices chooseID 2 is the last one that fits and
  // 3 is already beyond. A chooseID also requires a price list on the same object, even for weapon
  // 0.
  const Case cases[] = {
      {"a price below -1", part, Prices("LockPriceList", "[10, -1, -5]"), "'Entry' costList[2] is -5"},
      {"on a derived entry", part, Prices("PadEntry", "[-2]"), "'Entry' costList[0] is -2"},
      {"an advert and free prices", part + R"(, "chooseID": 2)", Prices("LockPriceList", "[-1, 0, 40]"), ""},
      {"a weapon beyond the list", part + R"(, "chooseID": 3)", Prices("LockPriceList", "[-1, 0, 40]"),
       "lock button 'Entry' (chooseID 3) is beyond its price list of 3 prices"},
      {"a per-weapon button without a list", part + R"(, "chooseID": 0)", "",
       "lock button 'Entry' (chooseID 0) reads a price per weapon, and its object has no price list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // The scene is loaded directly rather than through Open, because a failed load is the expected
    // result here and its error text is what gets compared.
    tr::Scene* scene = h.LoadSceneJson(ShopScene(LockButton("Entry", 0, c.fields, c.prices)), &error);
    if (c.error.empty()) {
      EXPECT_NE(scene, nullptr) << error;
    } else {
      EXPECT_EQ(scene, nullptr);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// The weapon editing moves chooseID at run time; a weapon without a price never gets the item for
// nothing: it stays as locked as its entry says, and only an unlocked one passes.
TEST_F(VButtonLockTest, WeaponWithoutAPriceAtRunTimeCannotBeBought) {
  for (bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked" : "unlocked");
    // The button is loaded with chooseID 0, which fits its two prices; a chooseID beyond the list
    // would be refused at load, as the previous test shows.
    Open(LockButton("Part", 0, R"("nameObject": "part", "id": 7, "chooseID": 0)",
                    Prices("LockPriceList", "[0, 0]")),
         {{"5part7", locked}}, 1000);
    auto* button = On<VButtonLock>("Part");
    // Moving to weapon 5 makes the button read entry "5part7" while the list ends at weapon 1. The
    // change takes effect when the shop is reopened below.
    button->chooseID = 5;
    h.log().Clear();
    Reopen();
    EXPECT_TRUE(h.log().Contains("VButtonLock 'Part': no price for weapon 5 in its price list (2 prices)"));
    // Without a price the locked item is shown as one for an advert, but the click that follows
    // opens no dialog, so there is no way to unlock it from here.
    EXPECT_EQ(button->numLock, locked ? VButtonLock::LOCKED_FOR_ADVERT : VButtonLock::UNLOCKED);
    ClickAt({0, 0});
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(passed.size(), locked ? 0u : 1u);
    // The entry must be the same as before the click in both cases.
    EXPECT_EQ(Locked("5part7"), locked);
  }
}

}  // namespace
