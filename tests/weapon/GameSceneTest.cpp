// The shipped game scene in edit mode: the pads, the parts and camouflages they fit, the switches,
// the range selection and the back key, driven through clicks as a player drives them.
#include "controls/TouchPad.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "progress/VButton.h"
#include "progress/VButtonLock.h"
#include "shell/GameScenesController.h"
#include "tests/weapon/WeaponFixture.h"
#include "ui/VUIAnimator.h"
#include "weapon/CamoItem.h"
#include "weapon/PartItem.h"

namespace tenring::test {
namespace {

constexpr int SHOP_SCENE = 4;

// The game scene over the shop's scenery, every item unlocked, weapon `weapon` chosen.
class GameScene : public ::testing::Test {
 protected:
  void Open(int weapon = 0) {
    tr::ui::Screen::Reset();
    GameBase::Shared()->choose = weapon;
    ASSERT_NE(h.LoadScene(0), nullptr);
    h.engine().LoadScene(SHOP_SCENE, tr::LoadSceneMode::Additive);
    h.Step();
    h.engine().SetActiveScene(h.engine().GetSceneByBuildIndex(SHOP_SCENE));
    game = GameMode::Instance();
    ASSERT_NE(game, nullptr);
    Setting::Instance()->OnLockAllItem();
    h.Step(30);  // the shop panel has slid in
  }
  void TearDown() override { GameBase::Shared()->choose = 0; }

  // Clicks the middle of the button, then lets its panel animations run.
  void ClickButton(const char* name, int id = 0, int frames = 30) {
    VButton* b = VButton::GetButton(name, id);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->object().activeInHierarchy()) << name << " is hidden";
    auto* rt = b->GetComponent<tr::ui::RectTransform>();
    h.Click(tr::Input::MOUSE_LEFT, rt->LocalPointToScreenPoint(rt->rect().center()));
    h.Step(frames);
  }
  // On screen: active, in state 1, and arrived where that state puts it.
  static bool Shown(const char* panel) {
    for (VUIAnimator* a : VUIAnimator::Loaded())
      if (a->nameAnimator == panel) {
        const auto& s = a->stateList[1];
        const glm::vec2 at = tr::ui::RectTransform::Of(a->object()).anchoredPosition();
        const bool arrived = s.pos == VUIAnimator::KEEP_POS || glm::distance(at, s.pos) < 1.f;
        return a->object().activeInHierarchy() && a->state.Value() == 1 && arrived;
      }
    return false;
  }
  std::vector<int>& Fitted() { return Setting::Instance()->ds.partEquipLis[GameBase::Shared()->choose].numEquipPart; }
  PartItem* PartEntry(int k) {
    for (auto& ref : game->partItemList)
      if (ref && ref->object().GetComponent<VButtonLock>()->id == k) return ref.Get();
    return nullptr;
  }

  GameHarness h;
  tr::ui::EventSystem events;
  tr::PhysicsWorld physics;
  GameMode* game = nullptr;
};

TEST_F(GameScene, OpensInEditModeWithTheShopPanelOverTheControls) {
  Open();
  EXPECT_TRUE(game->isEditMode.Value());
  EXPECT_TRUE(game->isEditPart().Value());
  EXPECT_TRUE(Shown("main_shop"));
  EXPECT_FALSE(game->modeCanvasGroup[0]->blocksRaycasts) << "the shop panel covers the controls";
  EXPECT_FALSE(game->modeCanvasGroup[1]->blocksRaycasts);
  ClickButton("show_edit");
  EXPECT_TRUE(Shown("parts"));
  EXPECT_FALSE(Shown("main_shop"));
}

}  // namespace
}  // namespace tenring::test
