// The shipped workbench: every one of the eight weapons fires through its own animation, runs
// dry, clicks and reloads step by step.
#include "controls/TouchPadWeapon.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/ui/RectTransform.h"
#include "progress/VButton.h"
#include "tests/weapon/WeaponFixture.h"
#include "ui/VUIAnimator.h"
#include "weapon/ScopeView.h"

namespace tenring::test {
namespace {

// The shipped workbench, headless, with one weapon chosen; the choice is reset afterwards.
struct Workbench {
  // Fatal gtest assertions cannot stand in a constructor, so a failed load is only recorded in
  // loaded and game; each test asserts loaded before it uses the bench. The choice is written
  // before LoadScene so that it is in place while the scene starts up.
  explicit Workbench(int weapon) {
    tr::ui::Screen::Reset();
    GameBase::Shared()->choose = weapon;
    loaded = h.LoadScene("game") != nullptr;
    h.Step();
    game = GameMode::Instance();
    // The controls take touches, as once the shop panel is closed; the panel goes too, since the
    // bench's buttons stand where it slides in.
    if (game) game->ShopOverlay(false);
    VUIAnimator::SetDefault("main_shop");
  }
  ~Workbench() { GameBase::Shared()->choose = 0; }

  tenring::test::GameHarness h;
  tr::ui::EventSystem events;
  tr::PhysicsWorld physics;
  bool loaded = false;
  GameMode* game = nullptr;
};

TEST(Workbench, EveryWeaponFiresRunsDryAndReloadsThroughItsAnimation) {
  // Sound prefixes by weapon index. The grouping has to match the type check below: 0 to 2 are
  // type 0, 3 to 5 are type 1, 6 and 7 are type 2.
  const char* kinds[] = {"pist", "pist", "pist", "smg", "smg", "smg", "rif", "rif"};
  for (int index = 0; index < 8; ++index) {
    SCOPED_TRACE(index);
    Workbench bench(index);
    ASSERT_TRUE(bench.loaded);
    tenring::test::GameHarness& h = bench.h;
    GameMode* game = bench.game;
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->weaponList.size(), 8u);
    Weapon& w = *game->currentWeapon();
    EXPECT_EQ(static_cast<int>(w.typeWeapon), index < 3 ? 0 : index < 6 ? 1 : 2);
    EXPECT_EQ(game->ammoFake.Value(), w.ammo);

    // Pull until the practice magazine is empty and one more pull clicks.
    SoundLog sounds;
    int shells = 0, pulls = 0;
    // The lambda writes to shells, a local of this loop pass, so it must be disposed before the
    // pass ends. Keep the checks up to Dispose as EXPECT: a failing ASSERT would return past it.
    auto countShells =
        VAnimatorEvent::eventAnima().Subscribe([&](const std::string& e) { shells += e == "shell"; });
    // One pull is 20 steps held and 6 released. The limit of 200 pulls ends the loop for a weapon
    // that never clicks; the click count below then fails and the test does not hang.
    while (sounds.Count("atch_mag_empty") == 0 && pulls < 200) {
      game->PressShot();
      for (int f = 0; f < 20; ++f) {
        h.Step();
        sounds.Poll();
      }
      game->ReleaseShot();
      for (int f = 0; f < 6; ++f) {
        h.Step();
        sounds.Poll();
      }
      ++pulls;
    }
    EXPECT_EQ(game->ammoFake.Value(), 0);
    EXPECT_EQ(sounds.Count("atch_mag_empty"), 1);
    EXPECT_GE(shells, w.ammo) << "the shot clip sends one shell event per shot";

    auto* reload = VButton::GetButton("reload_edit", 0)->GetComponent<tr::ui::RectTransform>();
    h.Click(tr::Input::MOUSE_LEFT, reload->LocalPointToScreenPoint({0.f, 0.f}));
    sounds.Poll();
    // The flag must already be false when Click returns, since the wait below ends at once if it
    // is still true.
    EXPECT_FALSE(game->isCanReload().Value());
    for (int f = 0; f < 240 && !game->isCanReload().Value(); ++f) {
      h.Step();
      sounds.Poll();
    }
    EXPECT_TRUE(game->isCanReload().Value()) << "the reload clip sends \"reload\"";
    EXPECT_EQ(game->ammoFake.Value(), w.ammo);
    const std::string prefix = kinds[index];
    // The log has run since before the first shot, so a count of one also shows that firing plays
    // none of the reload steps. For index 3 the names are smg_magout, smg_magin and smg_slider.
    for (const char* step : {"_magout", "_magin", "_slider"})
      EXPECT_EQ(sounds.Count(prefix + step), 1) << step;
    countShells.Dispose();  // the stream outlives this weapon's counters
  }
}

TEST(Workbench, NumberKeysChooseWeaponsAndTheSpaceBarWorksTheShotButton) {
  Workbench bench(0);
  ASSERT_TRUE(bench.loaded);
  tenring::test::GameHarness& h = bench.h;
  GameMode* game = bench.game;
  ASSERT_NE(game, nullptr);
  // Adding i to Digit1 relies on the digit keys having consecutive values: 7 gives Digit8. Zero
  // comes last because the rest of the test needs weapon 0, a pistol, in hand.
  for (int i : {7, 3, 0}) {
    h.TapKey(static_cast<tr::Key>(static_cast<int>(tr::Key::Digit1) + i));
    h.Step();
    EXPECT_EQ(GameBase::Shared()->choose, i);
    EXPECT_EQ(game->currentWeapon(), game->weaponList[i].Get());
    int active = 0;
    for (auto& w : game->weaponList) active += w->object().activeSelf();
    EXPECT_EQ(active, 1);
  }
  game->ammoFake.SetValue(1);
  game->Reload();
  h.TapKey(tr::Key::Digit5);
  h.Step();
  EXPECT_EQ(GameBase::Shared()->choose, 0) << "no weapon change while a reload waits for its events";
  h.StepSeconds(2.5);
  ASSERT_TRUE(game->isCanReload().Value());
  // Read only once the reload is known to be over; earlier it could still be the single round set
  // above.
  const int full = game->ammoFake.Value();
  h.KeyDown(tr::Key::Space);
  h.StepSeconds(0.5);
  EXPECT_EQ(game->ammoFake.Value(), full - 1) << "a pistol fires once per pull";
  h.KeyUp(tr::Key::Space);
  h.Step(3);
  EXPECT_EQ(game->triggerPush().Value(), 0.f);
}

TEST(Workbench, WeaponsSwapControllersReturnToTheHolderAndFindTheirScopeCamera) {
  Workbench bench(6);
  ASSERT_TRUE(bench.loaded);
  GameMode* game = bench.game;
  Weapon& w = *game->currentWeapon();
  tr::Transform* scope = w.GetAimCameraTransform();
  ASSERT_NE(scope, nullptr);
  EXPECT_NE(scope->object().GetComponent<tr::Camera>(), nullptr);
  EXPECT_TRUE(scope->IsChildOf(game->GetPartWeapon(GroupPart::scope, 1).mainObj->transform()));

  w.SetHandAnimator();
  EXPECT_EQ(w.animator->GetController(), w.animCtrlHand.get());
  // The weapon goes under another parent with the hand controller set, so that each check after
  // SetFree looks at something SetFree had to undo.
  tr::Object* elsewhere = tr::CreateObject("Grip point");
  w.transform().SetParent(&elsewhere->transform(), false);
  w.transform().SetLocalPose({1, 2, 3}, tr::Transform::FromEuler({0, 40, 0}));
  w.SetFree(&game->mainWeaponTrans->transform());
  EXPECT_EQ(w.transform().parent(), &game->mainWeaponTrans->transform());
  EXPECT_EQ(w.transform().localPosition(), w.independentTransformRef->transform().localPosition());
  EXPECT_EQ(w.animator->GetController(), w.animCtrlOne.get());
}

// The telescope's camera draws and its eyepiece shows the picture only while the player aims
// through it in fire mode; on the bench, unaimed, or after aiming it costs no drawing.
TEST(Workbench, TheTelescopeShowsItsPictureOnlyWhileAimedThrough) {
  Workbench bench(6);
  ASSERT_TRUE(bench.loaded);
  GameMode* game = bench.game;
  // Slot 6 belongs to the weapon the bench chose. EquipParts has to run before the sight is looked
  // up, as it applies the changed list.
  Setting::Instance()->ds.partEquipLis[6].numEquipPart = {8};  // the telescopic sight
  game->EquipParts();
  ASSERT_EQ(game->numEquipScope().Value(), 2);
  tr::Object* sight = game->GetPartWeapon(GroupPart::scope, 1).mainObj.Get();
  ASSERT_NE(sight, nullptr);
  auto* view = sight->GetComponent<ScopeView>();
  ASSERT_NE(view, nullptr);
  tr::Camera* camera = view->scopeCamera.Get();
  ASSERT_NE(camera, nullptr);
  // Ties the view's camera to the one the weapon aims with; otherwise the stages below could be
  // watching a camera the weapon does not use.
  ASSERT_EQ(&camera->transform(), game->currentWeapon()->GetAimCameraTransform());
  TouchPadWeapon* pad = game->touchPadWeapon.Get();
  const auto expectShown = [&](bool on, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(view->shown(), on);
    EXPECT_EQ(camera->enabled(), on);
    EXPECT_EQ(view->view->activeSelf(), on);
  };
  // Aim is switched on while edit mode still holds, which shows that aiming alone does not start
  // the picture. It is cleared again before the next stage's steps, so that leaving edit mode is
  // tested by itself.
  pad->isAim.SetValue(true);
  bench.h.Step(2);
  expectShown(false, "on the bench");

  game->isEditMode.SetValue(false);
  game->SetStart();
  pad->object().SetActive(true);
  pad->isAim.SetValue(false);
  bench.h.Step(2);
  expectShown(false, "held, not aiming");
  pad->isAim.SetValue(true);
  bench.h.Step(2);
  expectShown(true, "aiming through it");
  ASSERT_NE(view->target(), nullptr);
  EXPECT_EQ(camera->targetTexture, view->target());
  EXPECT_EQ(view->target()->width(), view->target()->height());
  EXPECT_TRUE(view->target()->IsRenderTarget());
  EXPECT_EQ(view->picture->material.ResolvedTexture(), view->target().get());
  pad->isAim.SetValue(false);
  bench.h.Step(2);
  expectShown(false, "after aiming");

  // The face of the picture that the eye sees maps the texture upright and unmirrored: texture
  // up is the camera's up, texture right its right.
  const tr::Transform& pictureT = view->picture->transform();
  const tr::Transform& camT = camera->transform();
  float highest = -1e9f, rightmost = -1e9f;
  glm::vec2 atHighest{0.f}, atRightmost{0.f};
  int facing = 0;
  for (const tr::MeshVertex& v : view->picture->mesh()->vertices) {
    // Keeps the vertices whose normal points against the camera's view direction, within about 26
    // degrees (cosine 0.9), and skips the picture's other sides.
    if (glm::dot(pictureT.TransformDirection(v.normal), camT.forward()) > -0.9f) continue;
    ++facing;
    const glm::vec3 p = pictureT.TransformPoint(v.position);
    // Vertices are ranked along the camera's own axes in world space, so the picture's rotation is
    // accounted for. The comma keeps the new maximum and its uv under the same if.
    if (glm::dot(p, camT.up()) > highest) highest = glm::dot(p, camT.up()), atHighest = v.uv;
    if (glm::dot(p, camT.right()) > rightmost) rightmost = glm::dot(p, camT.right()), atRightmost = v.uv;
  }
  // With no vertex counted the uvs would still be their initial zeros, so at least four are
  // required before they are judged.
  ASSERT_GT(facing, 3) << "the picture has a face towards the eye";
  EXPECT_NEAR(atHighest.y, 1.f, 0.05f) << "the top of the picture shows the top of the texture";
  EXPECT_NEAR(atRightmost.x, 1.f, 0.05f) << "its right shows the texture's right";
}

}  // namespace
}  // namespace tenring::test
