// The shipped game scene in edit mode: the pads, the parts and camouflages they fit, the switches,
// the range selection and the back key, driven through clicks as a player drives them.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "controls/TouchPad.h"
#include "controls/TouchPadWeapon.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/res/Assets.h"
#include "platform/ui/RectTransform.h"
#include "progress/PrefsSerializer.h"
#include "progress/VButton.h"
#include "progress/VButtonLock.h"
#include "quests/QuestView.h"
#include "range/TargetsAnimatorOperator.h"
#include "shell/GameScenesController.h"
#include "tests/weapon/WeaponFixture.h"
#include "ui/VUIAnimator.h"
#include "weapon/CamoItem.h"
#include "weapon/PartItem.h"

namespace tenring::test {
namespace {

// Runs the shipped game scene in a fresh engine and checks what clicks and key taps do to it. Open
// builds the Session, sets the chosen weapon, may write a saved record and loads the scene with
// the shop beside it; it has to run before a test touches h() or game. ClickButton then sends
// input at a widget's screen point and steps frames, and the tests read GameMode, the panel
// animators and the record in Setting. The last test leaves this path: it edits the scene's JSON
// in memory and expects the load to fail.
constexpr const char* SHOP_SCENE = "shop";
constexpr const char* RANGE_SCENES[] = {"range_0", "range_1", "range_2"};  // range ids 0 to 2

// The game scene over the shop's scenery, every item unlocked, weapon `weapon` chosen.
class GameScene : public ::testing::Test {
 protected:
  // before: runs once the record exists, before the scene's game mode is enabled.
  // A fresh engine each time, so that a table of cases can open the scene once per case.
  void Open(int weapon = 0, const std::function<void(DataSave&)>& before = {}) {
    // The old session goes first: assigning over it would build the new engine while the old one
    // still exists.
    session.reset();
    session = std::make_unique<Session>();
    tr::ui::Screen::Reset();
    // Set before the load, so that the game mode starts up with this weapon.
    GameBase::Shared()->choose = weapon;
    if (before) {
      // The record is saved before the scene loads, so what the callback stores is already there
      // when the game mode starts. It has places for weapons 0 to 7, which lets a callback index
      // partEquipLis[3] directly.
      DataSave record;  // no lock entries: everything is unlocked
      record.version = 2;
      record.partEquipLis.resize(8);
      record.camoEquipList.assign(8, 0);
      before(record);
      PrefsSerializer::Save(Setting::PREFS_KEY, record);
    }
    ASSERT_NE(h().LoadScene("game"), nullptr);
    // Additive keeps the game scene loaded beside the shop. The shop is made the active scene only
    // after a step, and later tests rely on that: the back key tests tell by the active scene's
    // name whether the game was left.
    h().engine().LoadScene(h().BuildIndex(SHOP_SCENE), tr::LoadSceneMode::Additive);
    h().Step();
    h().engine().SetActiveScene(h().engine().GetSceneByBuildIndex(h().BuildIndex(SHOP_SCENE)));
    game = GameMode::Instance();
    ASSERT_NE(game, nullptr);
    Setting::Instance()->OnLockAllItem();
    h().Step(30);  // the shop panel has slid in
  }
  // The chosen weapon is held by GameBase, not by the session, so it is put back to 0 for the next
  // test. A test that did not call Open has a null session, on which reset does nothing.
  void TearDown() override {
    session.reset();
    GameBase::Shared()->choose = 0;
  }

  // Whether touches reach o: no canvas group above it lets them pass.
  static bool Touchable(const tr::Object& o) {
    // The walk starts at the object itself and goes up to the root, so a single group with
    // blocksRaycasts off at any level is enough to make the object untouchable.
    for (const tr::Transform* t = &o.transform(); t; t = t->parent())
      if (auto* g = t->object().GetComponent<tr::ui::CanvasGroup>(); g && !g->blocksRaycasts) return false;
    return true;
  }
  // Clicks the middle of the button of this name and id that takes touches (each mode's controls
  // have their own "shot" and "show_main"), then lets its panel animations run.
  void ClickButton(const char* name, int id = 0, int frames = 30) {
    VButton* b = nullptr;
    // A button qualifies by name, id, being active and taking touches. The search runs on after a
    // match, so if two candidates qualify the last one in the list is clicked.
    for (VButton* candidate : VButton::Loaded())
      if (candidate->nameObject == name && candidate->id == id && candidate->object().activeInHierarchy() &&
          Touchable(candidate->object()))
        b = candidate;
    // A button that cannot be clicked fails here under its name and id, before the null pointer
    // would be used on the next line.
    ASSERT_NE(b, nullptr) << name << " " << id << " is hidden or takes no touches";
    auto* rt = b->GetComponent<tr::ui::RectTransform>();
    // The click goes to a screen point through the input and not to the button itself, so it takes
    // the same way as a touch and depends on the panels having come to rest.
    h().Click(tr::Input::MOUSE_LEFT, rt->LocalPointToScreenPoint(rt->rect().center()));
    h().Step(frames);
  }
  // On screen: active, in state 1, and arrived where that state puts it.
  static bool Shown(const char* panel) {
    // The first animator of this name decides the answer; a name that no animator carries gives
    // false.
    for (VUIAnimator* a : VUIAnimator::Loaded())
      if (a->nameAnimator == panel) {
        const auto& s = a->stateList[1];
        const glm::vec2 at = tr::ui::RectTransform::Of(a->object()).anchoredPosition();
        // A state with KEEP_POS has no destination and counts as arrived. Otherwise the panel must
        // be less than one unit away: at (0, 0.5) for a target of (0, 0) it has arrived, at (0,
        // 30) it is still sliding.
        const bool arrived = s.pos == VUIAnimator::KEEP_POS || glm::distance(at, s.pos) < 1.f;
        return a->object().activeInHierarchy() && a->state.Value() == 1 && arrived;
      }
    return false;
  }
  // A reference into the live record for the weapon chosen at the time of the call. The list keeps
  // the order of fitting, so comparisons such as {42, 5, 8} check the order too.
  std::vector<int>& Fitted() {
    return Setting::Instance()->ds.partEquipLis[GameBase::Shared()->choose].numEquipPart;
  }
  // Finds a pad entry by the catalogue index in its VButtonLock, not by its place in partItemList.
  // Gives nullptr when no entry stands for k; the callers use the result directly, so they must
  // pass an index that the pad has.
  PartItem* PartEntry(int k) {
    for (auto& ref : game->partItemList)
      if (ref && ref->object().GetComponent<VButtonLock>()->id == k) return ref.Get();
    return nullptr;
  }

  // Members are destroyed in reverse order: physics and events go before the harness they were
  // built on.
  struct Session {
    GameHarness h;
    tr::ui::EventSystem events;  // after the harness's input
    tr::PhysicsWorld physics;
  };
  // Valid only after Open, since session is null until then.
  GameHarness& h() { return session->h; }

  std::unique_ptr<Session> session;
  // Not owned. It points into the scene of the current session, so it changes with each Open and
  // dangles once the session or the game mode's object is gone.
  GameMode* game = nullptr;
};

TEST_F(GameScene, OpensInEditModeWithTheShopPanelOverTheControls) {
  Open();
  EXPECT_TRUE(game->isEditMode.Value());
  EXPECT_TRUE(game->isEditPart().Value());
  EXPECT_TRUE(Shown("main_shop"));
  // Group 0 holds the edit controls and group 1 the fire controls. On opening, neither takes
  // touches: group 0 lies under the shop panel and group 1 belongs to the other mode.
  EXPECT_FALSE(game->modeCanvasGroup[0]->blocksRaycasts) << "the shop panel covers the controls";
  EXPECT_FALSE(game->modeCanvasGroup[1]->blocksRaycasts);
  ClickButton("show_edit");
  EXPECT_TRUE(Shown("parts"));
  EXPECT_FALSE(Shown("main_shop"));
}

// A point of the workbench with no widget over it, beside the range selection (origin bottom left).
constexpr glm::vec2 BENCH{150, 330};

// The stored list runs {42}, {42, 7}, {42, 7, 5}, {42, 5, 8}, {42, 5}, {42}, {42, 0}. A click
// removes the part of the same group and appends the new one, a second click on a fitted part only
// removes it, and 42 survives each step.
TEST_F(GameScene, PartClicksReplaceTheirGroupAndTheFirstEntryTakesEverythingOff) {
  Open(0, [](DataSave& r) { r.partEquipLis[0].numEquipPart = {42}; });  // 42: a part of a newer build
  ClickButton("show_edit");
  SoundLog sounds;
  ClickButton("part", 7);  // red dot
  // Three cartridges are fewer than a full magazine, so a refill by the next change of parts can
  // be seen.
  game->ammoFake.SetValue(3);
  ClickButton("part", 5);  // short silencer
  EXPECT_EQ(game->ammoFake.Value(), game->currentWeapon()->ammo)
      << "a change of parts refills the practice magazine";
  ClickButton("part", 8);  // the telescopic sight replaces the red dot
  EXPECT_EQ(Fitted(), (std::vector<int>{42, 5, 8}));
  // The value is the slot id plus one: the telescopic sight sits in slot 1 and gives 2, while 0
  // stands for nothing fitted, as the silencer check further down shows.
  EXPECT_EQ(game->numEquipScope().Value(), 2);
  // Both scope slots list iron sights to hide. Slot 0 is empty here, and handling it must not
  // bring back the sights that the fitted slot 1 has hidden.
  for (int id : {0, 1})
    for (const auto& sight : game->GetPartWeapon(GroupPart::scope, id).dopObjList)
      EXPECT_FALSE(sight->activeSelf()) << "iron sights under scope slot " << id;
  EXPECT_TRUE(game->GetPartWeapon(GroupPart::scope, 1).mainObj->activeSelf());
  EXPECT_FALSE(game->GetPartWeapon(GroupPart::scope, 0).mainObj->activeSelf());
  EXPECT_TRUE(PartEntry(8)->selectImage->object().activeSelf());
  EXPECT_FALSE(PartEntry(7)->selectImage->object().activeSelf());

  ClickButton("part", 8);  // again: off
  EXPECT_EQ(Fitted(), (std::vector<int>{42, 5}));
  // One frame instead of the usual 30, because SoundLog sees only what is playing at the moment of
  // Poll and a short clip could be over by then.
  ClickButton("part", GameMode::REMOVE_ALL_PARTS, 1);
  sounds.Poll();
  EXPECT_EQ(Fitted(), (std::vector<int>{42}))
      << "every known part off; the unknown index stays in the record";
  EXPECT_EQ(game->numEquipSilencer().Value(), 0);
  EXPECT_GE(sounds.Count("atch_mount_02"), 1);
  ClickButton("part", 0);
  EXPECT_EQ(Fitted(), (std::vector<int>{42, 0})) << "catalogue index 0 is a part like any other";
}

TEST_F(GameScene, ThePartsPadHidesWhatTheWeaponDoesNotOffer) {
  struct Case {
    int weapon;
    std::vector<int> hidden;  // catalogue indices
  };
  // The shown entries, in list order, stand in the first places of the pad in reading order.
  auto expectNoHoles = [this] {
    std::vector<glm::vec2> all, shown;
    for (auto& ref : game->partItemList) {
      const glm::vec2 at = tr::ui::RectTransform::Of(ref->object()).anchoredPosition();
      all.push_back(at);
      if (ref->object().activeSelf()) shown.push_back(at);
    }
    // Reading order is top row first, then left to right. Larger y is higher up, and rows are told
    // apart by exact y, so the entries of one row must share the same value.
    std::sort(all.begin(), all.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
    // Keeps as many leading places as there are shown entries. With 3 places and 1 entry hidden,
    // the 2 shown ones must stand exactly in the first 2 places, in list order; the hidden entry
    // has to be placed behind them.
    all.resize(shown.size());
    EXPECT_EQ(shown, all) << "a hidden entry leaves a hole";
  };
  // Indices 0 to 3 are the lasers: 0 and 1 fit weapon 0, 2 and 3 fit weapon 3. Each weapon
  // therefore hides the pair made for the other kind.
  for (const Case& c : {Case{0, {2, 3}}, Case{3, {0, 1}}, Case{6, {0, 1}}}) {
    SCOPED_TRACE(c.weapon);
    Open(c.weapon);
    ClickButton("show_edit");
    for (int k = 0; k < static_cast<int>(game->partList.size()); ++k) {
      const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), k) != c.hidden.end();
      EXPECT_EQ(PartEntry(k)->object().activeSelf(), !hidden) << "catalogue index " << k;
      if (!hidden) {
        // A shown entry's lock must refer to the weapon in hand, not to the one the pad was laid
        // out for before.
        EXPECT_EQ(PartEntry(k)->object().GetComponent<VButtonLock>()->chooseID, c.weapon);
      }
    }
    expectNoHoles();
  }
  // Switching to a weapon that hides other entries lays the pad out anew.
  h().TapKey(tr::Key::Digit1);
  h().Step();
  ClickButton("hide_edit");
  ClickButton("show_edit");
  // Proves that the weapon really changed. Without it, the layout left over from weapon 6 would
  // pass the check for holes.
  ASSERT_FALSE(PartEntry(2)->object().activeSelf());
  expectNoHoles();
}

TEST_F(GameScene, LaserAndLightSwitchesFollowTheFittedLaserOfEachKind) {
  struct Case {
    int weapon, part;
    bool laserButtons, lightButtons;
  };
  // Part 0 and part 2 have a beam alone, part 1 has beam and light, part 3 has a light alone. Each
  // switch exists once among the edit controls and once among the fire controls, and both copies
  // must agree.
  const Case cases[] = {{0, 0, true, false}, {0, 1, true, true}, {3, 2, true, false}, {3, 3, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " part " << c.part);
    Open(c.weapon);
    ClickButton("show_edit");
    ClickButton("part", c.part);
    for (const char* b : {"laser_edit", "laser_fire"})
      EXPECT_EQ(VButton::GetButton(b, 0)->object().activeSelf(), c.laserButtons) << b;
    for (const char* b : {"light_edit", "light_fire"})
      EXPECT_EQ(VButton::GetButton(b, 0)->object().activeSelf(), c.lightButtons) << b;
    ClickButton("part", GameMode::REMOVE_ALL_PARTS);
    for (const char* b : {"laser_edit", "laser_fire", "light_edit", "light_fire"})
      EXPECT_FALSE(VButton::GetButton(b, 0)->object().activeSelf()) << b << " with no laser";
  }
}

TEST_F(GameScene, SwitchesNeverLeaveLaserAndLightOnTogetherNorABeamTheLaserLacks) {
  Open(3, [](DataSave& r) { r.partEquipLis[3].numEquipPart = {2}; });
  ClickButton("hide_main");
  ClickButton("laser_edit");
  EXPECT_TRUE(game->isLaser().Value());
  // Taken as a copy before the swap, so the test can still reach the first laser's beam after part
  // 3 has replaced it.
  const Weapon::Parts beamSlot = game->GetPartWeapon(GroupPart::laser, 2);
  EXPECT_TRUE(beamSlot.dopObjList[0]->activeSelf());
  // Swapping for the light-only laser switches the beam off with its buttons.
  ClickButton("show_main");
  ClickButton("show_edit");
  ClickButton("part", 3);
  EXPECT_FALSE(game->isLaser().Value());
  EXPECT_FALSE(beamSlot.dopObjList[0]->activeSelf());
  ClickButton("hide_edit");
  ClickButton("hide_main");
  ClickButton("light_edit");
  EXPECT_TRUE(game->isLight().Value());
  // The switch itself must show the light as on, besides the flag in the game mode.
  EXPECT_EQ(VButton::GetButton("light_edit", 0)->state.Value(), 1);

  // A pistol's second laser has both: the light turns the laser off and back.
  Open(0, [](DataSave& r) { r.partEquipLis[0].numEquipPart = {1}; });
  ClickButton("hide_main");
  ClickButton("laser_edit");
  ClickButton("light_edit");
  EXPECT_TRUE(game->isLight().Value());
  EXPECT_FALSE(game->isLaser().Value());
  ClickButton("laser_edit");
  EXPECT_TRUE(game->isLaser().Value());
  EXPECT_FALSE(game->isLight().Value());
}

TEST_F(GameScene, TheWiringsOrderShowsStoredPartsAtOnce) {
  // The magazine handler runs after the ammunition texts are subscribed, and the laser handler
  // after the switches': what is stored shows from the first frame.
  Open(0, [](DataSave& r) { r.partEquipLis[0].numEquipPart = {4, 1}; });
  EXPECT_EQ(VTextValue::FindText("ammo_edit")->valueString.Value(), "18/18");
  EXPECT_TRUE(VButton::GetButton("laser_edit", 0)->object().activeSelf());
  EXPECT_TRUE(VButton::GetButton("light_edit", 0)->object().activeSelf());
  EXPECT_FALSE(game->isLaser().Value()) << "a weapon set-up switches laser and light off";
}

TEST_F(GameScene, CamouflagesShowOnTheWeaponInUseAndStayPerWeapon) {
  Open(0);
  ClickButton("show_camo");
  ClickButton("camo", 1);
  EXPECT_EQ(Setting::Instance()->ds.camoEquipList[0], 1);
  // Counts the items checked: with no active CamoItem the loop would compare nothing and still
  // pass.
  int shown = 0;
  for (CamoItem* item : CamoItem::Loaded())
    if (item->object().activeInHierarchy()) {
      EXPECT_EQ(item->shown(), 1);
      ++shown;
    }
  EXPECT_GT(shown, 0);
  EXPECT_TRUE(game->camoItemList[1]->selectImage->object().activeSelf());
  ClickButton("hide_camo");
  ClickButton("show_weapons");
  // Weapon 2 was given no camouflage, so the finish chosen for weapon 0 must not carry over to it.
  ClickButton("choose", 2);
  for (CamoItem* item : CamoItem::Loaded())
    if (item->object().activeInHierarchy()) {
      EXPECT_EQ(item->shown(), 0) << "weapon 2 keeps its bare finish";
    }
  EXPECT_TRUE(game->weaponSelectedList[2]->activeSelf());
  EXPECT_FALSE(game->weaponSelectedList[0]->activeSelf());
}

TEST_F(GameScene, TouchesOnTheBenchFireOnlyWithNoPanelOrSelectionOverIt) {
  Open(0);
  // Presses and releases at BENCH and tells whether the trigger was pulled in between. The flag is
  // read while the finger is still down, and the steps after the release let one press end before
  // the next begins.
  auto press = [&] {
    h().Press(tr::Input::MOUSE_LEFT, BENCH, false);
    h().Step();
    const bool pulled = game->isTrigger.Value();
    h().Release(tr::Input::MOUSE_LEFT, BENCH, false);
    h().Step(3);
    return pulled;
  };
  EXPECT_FALSE(press()) << "the shop panel is open";
  ClickButton("hide_main");
  EXPECT_TRUE(press()) << "a finger resting on the bench pulls the trigger";
  ClickButton("mode_fire");
  EXPECT_TRUE(Shown("range_select"));
  EXPECT_FALSE(press()) << "under the range selection";
  EXPECT_FALSE(game->modeCanvasGroup[0]->blocksRaycasts) << "invisible edit controls take no touches";
  h().TapKey(tr::Key::Back);
  h().Step(40);
  EXPECT_FALSE(Shown("range_select"));
  EXPECT_TRUE(game->modeCanvasGroup[0]->blocksRaycasts);
  EXPECT_TRUE(press());
}

// Two presses, one effect each: the first closes the range selection and brings its button back,
// the second loads the menu. Neither may ask the engine to quit.
TEST_F(GameScene, TheBackKeyClosesTheRangeSelectionFirstThenLeaves) {
  Open(0);
  ClickButton("hide_main");
  ClickButton("mode_fire");
  h().TapKey(tr::Key::Back);
  h().Step(30);
  EXPECT_FALSE(h().engine().QuitRequested());
  EXPECT_FALSE(game->isRangeSelect());
  EXPECT_TRUE(game->btnToRangeSelect->activeSelf());
  h().TapKey(tr::Key::Back);
  h().Step(3);
  EXPECT_FALSE(h().engine().QuitRequested());
  EXPECT_EQ(h().engine().GetActiveScene()->name(), "menu") << "leaving the game scene goes to the menu";
}

TEST_F(GameScene, TheBackPressThatClosesTheAdvertOfferLeavesNothing) {
  Open(0);
  ClickButton("hide_main");
  ClickButton("ads_game");
  tr::Object* popup = tr::FindObject("AdsPopup");
  ASSERT_NE(popup, nullptr);
  // The popup and the game scene both answer this key. One press may close the popup only, so the
  // shop must still be the active scene afterwards.
  h().TapKey(tr::Key::Back);
  h().Step(3);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(h().engine().GetActiveScene()->name(), "shop") << "the same press left the game scene";
  // disPopup is static and outlives the session, so it is emptied by hand before the next test.
  VAdsPopup::disPopup.Clear();
}

TEST_F(GameScene, ARangeIsEnteredBehindABlinkThatIgnoresTheBackKey) {
  Open(0);
  for (const char* range : RANGE_SCENES)
    h().engine().LoadScene(h().BuildIndex(range), tr::LoadSceneMode::Additive);
  h().Step(3);  // loaded, then started
  tr::Engine& engine = h().engine();
  tr::Object* scenery = engine.GetSceneByBuildIndex(h().BuildIndex(SHOP_SCENE))->GetRootObjects()[0];
  tr::Object* location = engine.GetSceneByBuildIndex(h().BuildIndex(RANGE_SCENES[0]))->GetRootObjects()[0];
  EXPECT_FALSE(location->activeSelf()) << "a location loaded beside the shop is hidden";
  tr::Object* mark = tr::Engine::Get().CreateObject("Shot mark");
  mark->SetTag("decal");
  // A Ref turns empty when its object is destroyed, so the mark can be asked about later, where
  // the plain pointer would dangle.
  const tr::Ref<tr::Object> markRef = mark->Self();
  // The active scene at each application of the target mode.
  std::vector<int> modeAppliedIn;
  // Records where each application happened, because the operator that receives the target mode is
  // looked up by active scene: a mode applied before the switch would go to the wrong place.
  auto applied = game->touchPadWeapon->targetMode.Subscribe(
      [&](int) { modeAppliedIn.push_back(engine.GetActiveScene()->buildIndex()); });
  ClickButton("hide_main");
  ClickButton("mode_fire");
  // A single frame, so that the blink is still running for the next checks; the 40 frames further
  // down carry it past its end.
  ClickButton("range", 0, 1);
  EXPECT_TRUE(game->isBlinking());
  h().TapKey(tr::Key::Back);
  h().Step(3);
  EXPECT_FALSE(h().engine().QuitRequested()) << "a back press during the blink waits";
  h().Step(40);
  EXPECT_FALSE(game->isBlinking());
  EXPECT_FALSE(game->isEditMode.Value());
  EXPECT_TRUE(game->touchPadWeapon->object().activeSelf());
  EXPECT_FALSE(game->touchPad->object().activeSelf());
  EXPECT_TRUE(game->modeCanvasGroup[1]->blocksRaycasts);
  EXPECT_FALSE(game->blinkerImage->object().activeSelf());
  EXPECT_EQ(engine.GetActiveScene()->buildIndex(), h().BuildIndex(RANGE_SCENES[0]))
      << "range 0's location is the active scene";
  EXPECT_TRUE(location->activeSelf());
  EXPECT_FALSE(scenery->activeSelf()) << "the workbench hides while a range is shown";
  // The target mode in force was applied again once the location became active, to its operator.
  ASSERT_FALSE(modeAppliedIn.empty());
  // Only the last application counts; earlier ones may have come while the shop was still active.
  EXPECT_EQ(modeAppliedIn.back(), h().BuildIndex(RANGE_SCENES[0]));
  TargetsAnimatorOperator* op = TargetsAnimatorOperator::ActiveOperator();
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->object().scene(), engine.GetSceneByBuildIndex(h().BuildIndex(RANGE_SCENES[0])));
  // The callback writes to a local vector, so it must be gone before the test body ends. The
  // session lives on until TearDown.
  applied.Dispose();
  EXPECT_FALSE(markRef) << "the shot marks are gone";

  // Entering a range opens the quest panel, which the player closes to reach the pads.
  QuestView* quests = QuestView::Instance();
  ASSERT_NE(quests, nullptr);
  EXPECT_TRUE(quests->IsOpen()) << "a range entered opens the quest panel";
  quests->ShowQuestPanel(false);

  // A weapon chosen in fire mode shows its own cartridges and keeps the aim.
  game->touchPadWeapon->isAim.SetValue(true);
  ClickButton("show_main");
  EXPECT_TRUE(Shown("weapons"));
  ClickButton("choose", 4);
  EXPECT_EQ(game->currentWeapon(), game->weaponList[4].Get());
  EXPECT_EQ(game->ammo().Value(), game->weaponList[4]->ammo);
  EXPECT_TRUE(game->touchPadWeapon->isAim.Value());
  game->touchPadWeapon->isAim.SetValue(false);
  ClickButton("hide_weapons");

  // The way back mirrors the way in: 40 frames cover the blink, after which the shop is active and
  // the location hidden again.
  ClickButton("mode_edit", 0, 40);
  EXPECT_TRUE(game->isEditMode.Value());
  EXPECT_TRUE(Shown("main_shop"));
  EXPECT_TRUE(game->isEditPart().Value());
  EXPECT_EQ(engine.GetActiveScene()->buildIndex(), h().BuildIndex(SHOP_SCENE));
  EXPECT_TRUE(scenery->activeSelf());
  EXPECT_FALSE(location->activeSelf());
}

TEST_F(GameScene, AGameModeGoneMidBlinkRunsNoneOfItsSteps) {
  Open(0);
  ClickButton("hide_main");
  ClickButton("mode_fire");
  // Five frames put the test inside the blink, with its peak and end still ahead.
  ClickButton("range", 0, 5);
  ASSERT_TRUE(game->isBlinking());
  // From here on game points to a destroyed object, so the checks below go through Instance() and
  // the log.
  h().engine().Destroy(&game->object());
  h().Step(60);  // the blink's peak and end would have come here
  EXPECT_EQ(GameMode::Instance(), nullptr);
  // This test loads no range scene. Had the blink's peak still run, it would have found no
  // location and logged this line, so a count of 0 shows that the step was dropped.
  EXPECT_EQ(h().log().Count("no location scene"), 0);
}

TEST_F(GameScene, AWeaponChosenDuringAReloadFindsItFinished) {
  Open(0);
  ClickButton("hide_main");
  game->ammoFake.SetValue(3);
  // Two frames start the reload without finishing it, which the ASSERT below confirms.
  ClickButton("reload_edit", 0, 2);
  ASSERT_FALSE(game->isCanReload().Value());
  ClickButton("show_main");
  ClickButton("show_weapons");
  ClickButton("choose", 1);
  EXPECT_TRUE(game->isCanReload().Value()) << "the reload's events will not come any more";
  // Back on weapon 0 the magazine must be full and not at the 3 cartridges set above: the
  // interrupted reload counts as done.
  ClickButton("choose", 0);
  EXPECT_EQ(game->ammoFake.Value(), game->currentWeapon()->ammo) << "the paid-for magazine is full";
}

TEST_F(GameScene, TheAdvertButtonPaysItsCoinsOnceTheAdvertHasPaid) {
  Open(0);
  ClickButton("hide_main");
  Setting* s = Setting::Instance();
  const int before = s->COIN.Value();
  std::vector<QuestManager::Report> reports;
  auto sub = QuestManager::reported().Subscribe([&](const QuestManager::Report& r) { reports.push_back(r); });
  ClickButton("ads_game");
  EXPECT_EQ(s->COIN.Value(), before) << "nothing before the advert pays";
  // The first Confirm pays coinForAds and sends one VideoAds report. The second must change
  // neither, which the exact coin sum and the count of 1 check.
  VAdsPopup::Confirm();
  VAdsPopup::Confirm();  // once only
  EXPECT_EQ(s->COIN.Value(), before + s->db->coinForAds);
  EXPECT_EQ(VTextValue::FindText("coin")->value.Value(), static_cast<float>(before + s->db->coinForAds));
  EXPECT_EQ(std::count_if(reports.begin(), reports.end(),
                          [](const QuestManager::Report& r) {
                            return r.questType == QuestManager::QuestType::VideoAds;
                          }),
            1);
  // The callback writes to the local reports vector, so it is disposed of before that vector goes
  // out of scope.
  sub.Dispose();
  VAdsPopup::disPopup.Clear();
}

TEST_F(GameScene, PadEntriesForPartsOrCamouflagesThatDoNotExistAreRejectedAtLoad) {
  struct Case {
    const char* entry;  // object id
    int id;
    const char* error;
  };
  // The cases cover an index beyond the parts catalogue, an index inside it that belongs to
  // another part (5 is the short silencer), and an index beyond the camouflages.
  const Case cases[] = {
      {"part4", 42, "parts-pad entry 'Extended magazine' stands for catalogue index 42"},
      {"part4", 5, "parts-pad entry 'Extended magazine' stands for catalogue index 5 but names another part"},
      {"camo2", 7, "camouflage-pad entry 'Desert' stands for camouflage index 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    GameHarness fresh;  // the asset root
    auto scene = tr::Assets::ReadJson("scenes/game.json");
    ASSERT_TRUE(scene) << scene.error;
    bool edited = false;
    // A std::function, because the lambda calls itself for the children. It edits the JSON in
    // place through references and notes in edited whether the entry was found.
    std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& o) {
      if (o.value("id", "") == c.entry)
        for (auto& comp : o["components"])
          if (comp["type"] == "VButtonLock") comp["fields"]["id"] = c.id, edited = true;
      if (o.contains("children"))
        for (auto& child : o["children"]) walk(child);
    };
    for (auto& o : (*scene.value)["objects"]) walk(o);
    // If the scene's object ids change, the test stops here instead of loading an unedited scene
    // and blaming the missing error.
    ASSERT_TRUE(edited);
    std::string error;
    EXPECT_EQ(fresh.LoadSceneJson(scene.value->dump(), &error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tenring::test
