// The quest panel from its shipped template, in a small scene of its own: rows and marker,
// payment with the panel open (the hand-over animation) and closed (the blinking button), rows
// moving up past a None slot, a range activation opening it, and nothing left running once it is
// gone.
#include "platform/core/Time.h"
#include "platform/rx/Subject.h"
#include "platform/ui/Image.h"
#include "quests/QuestView.h"
#include "tests/quests/QuestFixture.h"

namespace tenring::test {
namespace {

constexpr const char* PANEL = R"({"template": "templates/quests/quest_panel.json", "name": "Quests"})";

class QuestViewTest : public testing::Test, public QuestGame {
 protected:
  QuestViewTest() {
    std::string error;
    const std::string json = R"({"name": "panel", "objects": [
      {"name": "Setting", "components": [{"type": "Setting", "fields": {"db": ")" +
                             std::string(CATALOGUE) + R"("}}]}, )" + PANEL + "]}";
    EXPECT_NE(h.LoadSceneJson(json, &error), nullptr) << error;
    h.Step();  // the panel starts
    view = QuestView::Instance();
    manager = QuestManager::Instance();
  }
  ~QuestViewTest() override {
    QuestView::activateLocationSource = nullptr;
    QuestDescriptionProvider::SetCurrentRange(0);
  }

  // Slot quests of the given types, each 0 of 5 (a Money quest 0 of 100000, so that the coins
  // a payment brings do not finish it too).
  void SetQuests(std::vector<QuestType> types) {
    manager->currentQuests.clear();
    int order = 1;
    for (QuestType t : types)
      manager->currentQuests.push_back({order++, t, 0, t == QuestType::Money ? 100000 : 5, 0, false});
    view->RefreshSingleQuestViews();
  }
  std::string Description(int row) { return view->singleViews[row].descriptionText->text; }
  bool RowShown(int row) { return view->singleViews[row].parent->activeSelf(); }
  const tr::ui::Image* ButtonImage() { return view->openCloseQuestPanel->image(); }
  int Copies() const { return h.ObjectsNamed(view->singleViews[0].parent->name()); }

  QuestView* view = nullptr;
  QuestManager* manager = nullptr;
};

TEST_F(QuestViewTest, RowsShowDescriptionProgressRewardAndCheck) {
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->singleViews.size(), 3u);
  EXPECT_FALSE(view->IsOpen());
  SetQuests({QuestType::Bullseye, QuestType::Reload, QuestType::Money});
  manager->currentQuests[1].progress = 2;
  view->RefreshSingleQuestViews();
  EXPECT_EQ(Description(0), "HIT THE BULLSEYE <color=#00ffc0>5</color> TIMES");
  EXPECT_EQ(view->singleViews[1].progressText->text, "2 / 5");
  EXPECT_EQ(view->singleViews[2].rewardText->text, "100");
  EXPECT_FALSE(view->singleViews[0].isDoneCheckmark->activeSelf());
  EXPECT_FALSE(view->noMoreQuests->activeSelf());
}

// Closed: the button blinks, swapping looks every blinkTotal; opening stops it, pays and hands
// the row over.
TEST_F(QuestViewTest, FinishedWhileClosedBlinksUntilOpened) {
  SetQuests({QuestType::Bullseye, QuestType::Reload, QuestType::Money});
  const int coins = Coins();
  QuestManager::RegisterProgress(QuestType::Reload, 5);
  EXPECT_TRUE(view->IsBlinking());
  EXPECT_EQ(Coins(), coins);
  EXPECT_TRUE(view->singleViews[1].isDoneCheckmark->activeSelf());
  std::vector<bool> on;
  for (int frame = 0; frame < 60; ++frame) {
    h.Step();
    on.push_back(ButtonImage()->sprite == view->notificationOn);
  }
  // 0.4 s at 60 frames a second: on for about 24 frames, then off for 24, then on again.
  EXPECT_TRUE(on[10]);
  EXPECT_FALSE(on[30]);
  EXPECT_TRUE(on[55]);
  view->openCloseQuestPanel->Press();
  EXPECT_TRUE(view->IsOpen());
  EXPECT_FALSE(view->IsBlinking());
  EXPECT_EQ(ButtonImage()->sprite, view->notificationOff);
  EXPECT_EQ(Coins(), coins + 100);
  EXPECT_TRUE(VSound::IsPlaying(VSound::TAP_CLIP_NAME));
  EXPECT_TRUE(view->singleViews[1].IsSwitching());
  EXPECT_EQ(manager->currentQuests[1].progress, 0);  // replaced by a new quest
}

// Open: paid at once. 0.6 s pause, then the refresh and a 0.2 s fade and slide of the old
// content (a copy of the row), then a 0.2 s fade-in of the row; the copy is gone at the end.
TEST_F(QuestViewTest, FinishedWhileOpenIsPaidAndHandedOver) {
  view->ShowQuestPanel(true);
  SetQuests({QuestType::Bullseye, QuestType::Reload, QuestType::Money});
  const int coins = Coins();
  QuestManager::RegisterProgress(QuestType::Bullseye, 5);
  EXPECT_EQ(Coins(), coins + 100);
  EXPECT_FALSE(view->IsBlinking());
  auto& row = view->singleViews[0];
  ASSERT_TRUE(row.copy);
  EXPECT_FALSE(row.parent->activeSelf());
  EXPECT_EQ(Copies(), 2);
  const std::string old = row.copy->GetComponentsInChildren<tr::ui::Text>(true)[0]->text;
  EXPECT_EQ(old, "HIT THE BULLSEYE 5 TIMES");  // the copy is plain text
  const std::string before = Description(0);
  h.StepSeconds(0.55);
  EXPECT_EQ(Description(0), before);  // not refreshed yet
  const float x0 = row.copy->transform().localPosition().x;
  h.StepSeconds(0.1);
  EXPECT_NE(Description(0), before);  // refreshed at 0.6 s: the new quest
  h.StepSeconds(0.1);
  ASSERT_TRUE(row.copy);  // sliding left and fading
  EXPECT_LT(row.copy->transform().localPosition().x, x0 - 30.f);
  EXPECT_GT(row.copy->transform().localPosition().x, x0 - 100.f);
  EXPECT_LT(row.copy->GetComponentsInChildren<tr::ui::Text>(true)[0]->color.a, 1.f);
  h.StepSeconds(0.15);
  EXPECT_TRUE(row.parent->activeSelf());
  EXPECT_FALSE(row.copy);  // the copy has slid away and is destroyed
  EXPECT_EQ(Copies(), 1);
  const float alpha = row.descriptionText->color.a;
  EXPECT_LT(alpha, 1.f);
  h.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(row.descriptionText->color.a, 1.f);
  EXPECT_FALSE(row.IsSwitching());
}

// Two rows replaced in one payment animate together.
TEST_F(QuestViewTest, TwoRowsHandOverTogether) {
  view->ShowQuestPanel(true);
  SetQuests({QuestType::Bullseye, QuestType::Money, QuestType::Reload});
  manager->currentQuests[0].progress = 5;
  manager->currentQuests[2].progress = 5;
  const int coins = Coins();
  view->CheckFinishedAndNewQuests();
  EXPECT_EQ(Coins(), coins + 200);
  EXPECT_TRUE(view->singleViews[0].IsSwitching());
  EXPECT_FALSE(view->singleViews[1].IsSwitching());
  EXPECT_TRUE(view->singleViews[2].IsSwitching());
  h.StepSeconds(1.1);
  EXPECT_FALSE(view->singleViews[0].IsSwitching());
  EXPECT_FALSE(view->singleViews[2].IsSwitching());
  EXPECT_EQ(Copies(), 1);
}

// Rows show the quests that are not None, in slot order; the rows left over hide for good, and
// with no quest left the marker shows. The row that animates is the one showing the new quest.
TEST_F(QuestViewTest, NoneSlotsMoveRowsUpAndTheMarkerShowsWhenNoneIsLeft) {
  view->ShowQuestPanel(true);
  SetQuests({QuestType::None, QuestType::Reload, QuestType::Bullseye});
  EXPECT_EQ(Description(0), "RELOAD <color=#00ffc0>5</color> TIMES");
  EXPECT_TRUE(RowShown(1));
  EXPECT_FALSE(RowShown(2));
  EXPECT_TRUE(view->singleViews[2].IsPermanentlyHidden());
  // Slot 2 (row 1) finishes and is replaced: row 1 hands over, not row 2.
  manager->currentQuests[2].progress = 5;
  view->CheckFinishedAndNewQuests();
  EXPECT_TRUE(view->singleViews[1].IsSwitching());
  EXPECT_FALSE(view->singleViews[2].IsSwitching());
  h.StepSeconds(1.2);
  SetQuests({QuestType::None, QuestType::None, QuestType::None});
  EXPECT_TRUE(view->noMoreQuests->activeSelf());
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(RowShown(k)) << k;
}

TEST_F(QuestViewTest, ARangeActivationOpensThePanelAndSetsTheRange) {
  tr::rx::Subject<int> locations;
  QuestView::activateLocationSource = [&] { return locations.AsObservable(); };
  std::string error;
  // A second scene with its own panel, started with the source in place.
  ASSERT_NE(
      h.LoadSceneJson(
          std::string(
              R"({"name": "again", "objects": [{"name": "Setting", "components": [{"type": "Setting", "fields": {"db": ")") +
              CATALOGUE + R"("}}]}, )" + PANEL + "]}",
          &error),
      nullptr)
      << error;
  h.Step();
  view = QuestView::Instance();
  manager = QuestManager::Instance();
  SetQuests({QuestType::Bullseye, QuestType::Reload, QuestType::Money});
  EXPECT_FALSE(view->IsOpen());
  locations.OnNext(2);
  EXPECT_TRUE(view->IsOpen());
  EXPECT_EQ(QuestDescriptionProvider::CurrentRange(), 2);
  EXPECT_EQ(Description(0), "BREAK CANS <color=#00ffc0>5</color> TIMES");
  // Gone with its panel: the subscription, the quests' refresh and a running hand-over.
  manager->currentQuests[1].progress = 5;
  view->CheckFinishedAndNewQuests();
  ASSERT_TRUE(view->singleViews[1].IsSwitching());
  const tr::Ref<tr::Object> copy = view->singleViews[1].copy;
  const tr::Ref<tr::ui::Text> description = view->singleViews[1].descriptionText;
  const std::string before = description->text;
  tr::Engine::Get().Destroy(view);  // the panel alone; its rows and the manager stay
  h.Step();
  EXPECT_FALSE(manager->OnQuestProgress);
  EXPECT_FALSE(copy);  // the hand-over's copy went with it
  QuestDescriptionProvider::SetCurrentRange(0);
  locations.OnNext(1);
  EXPECT_EQ(QuestDescriptionProvider::CurrentRange(), 0);
  h.StepSeconds(1.5);  // the hand-over's refresh would have run here
  EXPECT_EQ(description->text, before);
  QuestManager::RegisterProgress(QuestType::Bullseye, 1);  // no panel to refresh: nothing breaks
  EXPECT_EQ(manager->currentQuests[0].progress, 1);
}

TEST(QuestViewAuthoring, PanelsThatCannotWorkAreRejectedAtLoad) {
  QuestGame game;
  struct Case {
    std::string fields;
    const char* says;
  };
  const std::string row = R"({"parent": {"ref": "row"}})";
  const Case cases[] = {
      {R"("blinkTotal": 0, "singleViews": [)" + row + "]", "blinkTotal must be above 0"},
      {R"("blinkTotal": -1, "singleViews": [)" + row + "]", "blinkTotal must be above 0"},
      {R"("blinkTotal": 0.4, "questManager": {"ref": "quests"}, "singleViews": [)" + row + "]",
       "has 1 quest rows for 3 quest slots"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::string more =
        R"({"id": "row", "name": "Row", "components": [{"type": "QuestView", "fields": {)" + c.fields +
        "}}]}";
    EXPECT_EQ(game.Load(ManagerJson(3, 0, {{"Reload", 1, 10}}), more, &error), nullptr) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tenring::test
