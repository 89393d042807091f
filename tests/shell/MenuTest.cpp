// The shipped road from the loading scene: the menu's screens, its back key, the hidden unlock,
// the weapon choice into the game scene and back, and the reset of the whole progress.
#include <gtest/gtest.h>

#include <string>

#include "ads/VAdsPopup.h"
#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/EventTrigger.h"
#include "progress/GameBase.h"
#include "progress/Setting.h"
#include "progress/VButton.h"
#include "range/VSound.h"
#include "shell/Game.h"
#include "shell/MainLoadingUnit.h"
#include "shell/MenuNames.h"
#include "shell/PolicyManager.h"
#include "tests/support/GameHarness.h"

namespace tenring::test {
namespace {

class Menu : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::isKostilLoading = false;
    ASSERT_NE(h.LoadScene("loading"), nullptr);
    h.Step();  // the unit's start
    Settle();
    h.Step();  // the menu's
    game = Game::instance.Get();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Shows(0));
  }
  void Settle() {
    for (int i = 0; i < 600 && MainLoadingUnit::Instance() && MainLoadingUnit::Instance()->switching(); ++i) {
      h.Step();
      ASSERT_NE(h.engine().GetActiveScene(), nullptr);
    }
  }
  void Click(const char* name, int id = 0, bool step = true) {
    VButton* b = VButton::GetButton(name, id);
    ASSERT_NE(b, nullptr) << name;
    tr::ui::PointerEventData e;
    e.button = tr::ui::InputButton::Left;
    b->OnPointerClick(e);
    if (step) h.Step();
  }
  void Escape() {
    h.TapKey(tr::Key::Escape);
    h.Step();
  }
  bool Shows(int i) {
    auto* g = game->Screen(i);
    return g && g->object().activeSelf() && g->interactable;
  }
  float X(int i) { return game->Screen(i)->object().transform().localPosition().x; }
  const std::string Active() { return h.engine().GetActiveScene()->name(); }

  GameHarness h;
  Game* game = nullptr;
};

TEST_F(Menu, ScreensSlideInFromTheSideTheyLieOnAndTheBackKeyReturnsWithItsSound) {
  EXPECT_FALSE(MainLoadingUnit::Instance()->loadingView->activeSelf()) << "the first menu hides the view";
  const float w = game->mainCanvasRect->rect().size().x;
  Click("play", 0, false);
  EXPECT_FLOAT_EQ(X(1), w) << "further down the list: in from the right";
  h.Step();
  EXPECT_GT(X(1), 0.5f * w);
  EXPECT_FALSE(Shows(0));
  Escape();  // during the slide away from the start screen: nothing, and above all no quit
  EXPECT_FALSE(h.engine().QuitRequested());
  h.StepSeconds(0.4);
  EXPECT_TRUE(Shows(1));
  EXPECT_FALSE(game->Screen(0)->object().activeSelf());
  EXPECT_FLOAT_EQ(X(0), 0.f) << "the hidden screen is put back";

  h.TapKey(tr::Key::Escape);
  h.Step();
  EXPECT_TRUE(VSound::IsPlaying("back"));
  EXPECT_LT(X(0), -0.5f * w) << "going back: in from the left";
  h.Step();  // the press is read after this frame's moves
  EXPECT_GT(X(1), 0.f) << "and the old one out to the right";
  h.StepSeconds(0.4);
  EXPECT_TRUE(Shows(0));
  EXPECT_FALSE(h.engine().QuitRequested());

  Click("menu_settings");
  h.StepSeconds(0.4);
  ASSERT_TRUE(Shows(2));
  Escape();
  h.StepSeconds(0.4);
  EXPECT_TRUE(Shows(0));
  Escape();
  EXPECT_TRUE(h.engine().QuitRequested()) << "the standing start screen quits";
}

// One press does one thing: Escape on the coins offer closes it, and the start screen under it
// stays; the next press quits.
TEST_F(Menu, EscapeOnTheCoinsOfferClosesItAndGoesNoFurther) {
  auto open = [] {
    for (VAdsPopup* p : VAdsPopup::Loaded())
      if (p->object().activeInHierarchy()) return true;
    return false;
  };
  for (const int framesHeld : {0, 5}) {  // a tap read in one frame, and a press held down a while
    SCOPED_TRACE(framesHeld);
    Click(MenuNames::BUTTON_ADS);
    h.Step();
    ASSERT_TRUE(open());
    h.KeyDown(tr::Key::Escape);
    h.Step(framesHeld);
    h.KeyUp(tr::Key::Escape);
    h.Step();
    EXPECT_FALSE(open());
    EXPECT_FALSE(h.engine().QuitRequested()) << "the start screen took the same press";
    EXPECT_TRUE(Shows(0));
  }
  Escape();
  EXPECT_TRUE(h.engine().QuitRequested()) << "the next press is the start screen's";
}

TEST_F(Menu, TheHiddenControlReleasedEarlyUnlocksNothingAndStaysInert) {
  tr::Object* cheat = tr::FindObject("cheatBtn");
  ASSERT_NE(cheat, nullptr);
  auto& trigger = tr::ui::EventTrigger::Of(*cheat);
  Setting* s = Setting::Instance();
  ASSERT_TRUE(s->GetSaveLockValue("choose1"));
  tr::ui::PointerEventData e;
  trigger.onPointerDown.Invoke(e);
  h.StepSeconds(2);
  trigger.onPointerUp.Invoke(e);
  h.StepSeconds(4);
  EXPECT_TRUE(s->GetSaveLockValue("choose1"));
  trigger.onPointerDown.Invoke(e);  // held long enough, but too late
  h.StepSeconds(6);
  EXPECT_TRUE(s->GetSaveLockValue("choose1"));
}

TEST_F(Menu, TheWholeRoadToTheGameSceneAndBackSavesTheProgressAndEscapeQuits) {
  Setting::Instance()->COIN.SetValue(250);
  Click("play");
  h.StepSeconds(0.4);
  Click("choose", 0);
  Click("choose", 0);  // a second quick click loads nothing more
  EXPECT_TRUE(VSound::IsPlaying("choose"));
  EXPECT_EQ(GameBase::Shared()->choose, 0);
  h.StepSeconds(0.2);
  Settle();
  EXPECT_EQ(Active(), "shop") << "edit mode opens over the workbench";
  EXPECT_EQ(tr::FindAll<MainLoadingUnit>(true).size(), 1u) << "the game scene's copy gives way";
  EXPECT_EQ(tr::FindAll<Setting>(true).size(), 1u);
  h.Step(3);
  Escape();
  Settle();
  ASSERT_EQ(Active(), "menu");
  game = Game::instance.Get();
  h.Step(3);
  ASSERT_TRUE(Shows(0));
  Escape();
  EXPECT_TRUE(h.engine().QuitRequested());
  Setting stored;
  EXPECT_EQ(stored.LoadProgress().coin, 250);
}

TEST_F(Menu, DeletingTheProgressAsksFirstAndThenStartsAfreshAsOnAFirstRun) {
  h.store().SetInt(PolicyManager::PREFS_KEY, 1);
  Setting::Instance()->COIN.SetValue(900);
  Setting::Instance()->OnLockAllItem();
  Click("menu_settings");
  h.StepSeconds(0.4);
  Click("delete_progress");
  EXPECT_TRUE(game->deleteConfirm->activeSelf());
  Escape();
  EXPECT_FALSE(game->deleteConfirm->activeSelf()) << "the back key closes the question first";
  EXPECT_TRUE(Shows(2));
  EXPECT_EQ(Setting::Instance()->COIN.Value(), 900) << "nothing deleted without a yes";
  Click("delete_progress");
  Click("delete_yes");
  EXPECT_FALSE(game->deleteConfirm->activeSelf());
  EXPECT_EQ(Setting::Instance()->COIN.Value(), 0);
  EXPECT_TRUE(Setting::Instance()->GetSaveLockValue("choose1"));
  EXPECT_FALSE(h.store().HasKey(PolicyManager::PREFS_KEY));
  // What is saved on quit is the fresh record, not the old one held in memory.
  h.engine().Quit();
  Setting fresh;
  EXPECT_EQ(fresh.LoadProgress().coin, 0);
}

}  // namespace
}  // namespace tenring::test
