// Fire mode frame by frame at 1/60 s: the ray shot with its marks, rewards and kick, the aim
// point's sway and clamp, the aim glides, the laser and sight mark, the light indicators and the
// hands holding the weapon.
#include <glm/gtc/quaternion.hpp>

#include "controls/LookScript.h"
#include "controls/TouchPadWeapon.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/res/Assets.h"
#include "range/ImpactSoundBody.h"
#include "tests/weapon/WeaponFixture.h"
#include "ui/VUIAnimator.h"
#include "weapon/HandsManager.h"
#include "weapon/LightsMeshOperator.h"

namespace tenring::test {
namespace {

using Q = QuestManager::QuestType;

// The eye looks along +z from here, so a surface at distance d lies at z = d - 5.
constexpr glm::vec3 EYE{0.f, 2.f, -5.f};

// The fire-mode rig in front of an empty range: the look rig carries the weapon camera and the
// aim anchor 10 ahead, whose child is the aim point with the sight mark and the laser dot.
class FireModeTest : public WeaponTest {
 protected:
  // Builds the rig by hand and wires the touch pad to it. The pad is left for Enter to switch on,
  // since enabling it already draws random sway and needs the references set here.
  void SetUp() override {
    WeaponTest::SetUp();
    // A failed ASSERT in the base set-up only returns from that function, so without this check
    // the lines below would go on with a fixture that is half built.
    if (HasFatalFailure()) return;
    // This state is static, so it is emptied before each test to keep lamps of an earlier one from
    // carrying over.
    LightsMeshOperator::Clear();
    tpw = game->touchPadWeapon.Get();
    rig = tr::CreateObject("Look rig");
    rig->transform().SetPosition(EYE);
    look = rig->AddComponent<LookScript>();
    look->positionNormal = EYE;
    look->damping = 1.f;
    tr::Object* camObj = tr::CreateObject("Weapon camera", &rig->transform());
    camera = camObj->AddComponent<tr::Camera>();
    tr::Object* anchor = tr::CreateObject("Aim anchor", &rig->transform());
    // Local to the rig, so the anchor's world position is {0, 2, 5}; the aim point and its clamp
    // are measured from there.
    anchor->transform().SetLocalPosition({0.f, 0.f, 10.f});
    aimPoint = tr::CreateObject("Aim point", &anchor->transform());
    aimPoint->AddComponent<tr::MeshRenderer>();  // the sight mark
    dot = tr::CreateObject("Laser dot", &aimPoint->transform());
    tpw->gameMode = game->SelfAs<GameMode>();
    tpw->camWeapon = camera->SelfAs<tr::Camera>();
    tpw->rayCasterTrans = aimPoint->Self();
    tpw->laserPointTrans = dot->Self();
    tpw->clampRayCasterPositionVector2 = {1.f, 1.f};
    tpw->decalShotTemplates = {tr::TemplateRef{"templates/decals/target_mark.json"},
                               tr::TemplateRef{"templates/decals/surface_mark.json"}};
    // Index 0 is the colour shown when the weapon is empty, index 1 the colour when it is loaded.
    // The halo list follows the same order.
    tpw->materialLightColor = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    tpw->haloLightColor = {{0.5f, 0, 0, 1}, {0, 0.5f, 0, 1}};
    // One row per weapon, the first four columns paying for zones 10, 9, 8 and 7. The first column
    // differs by weapon, and the second table is ten times dearer there, so a payment of 12 or 103
    // tells which row and which table were used.
    for (int i = 0; i < 4; ++i) game->bulletCostList[i] = {10 + i, 9, 8, 7, 10};
    for (int i = 0; i < 4; ++i) game->bulletCost2List[i] = {100 + i, 90, 80, 70, 20};
  }

  // Enters fire mode with the weapon of index, and lets the one-frame aim update run.
  void Enter(int index = 0) {
    // The index goes in through the shared game base before FireMode, which takes no argument.
    GameBase::Shared()->choose = index;
    FireMode();
    tpw->object().SetActive(true);
    Run(2);
  }

  // A box at distance ahead of the eye, with a name, tag and optional impact sound.
  tr::Object* Wall(const std::string& name, float distance, const char* tag = "Untagged",
                   const char* body = nullptr) {
    // The box is centred on the eye's line and 0.2 deep, so its near face is at distance - 0.1.
    // Its 4 by 4 front leaves room for the aim point to wander.
    tr::Object* o = tr::CreateObject(name);
    o->SetTag(tag);
    o->transform().SetPosition(EYE + glm::vec3(0.f, 0.f, distance));
    o->AddComponent<tr::BoxCollider>()->SetSize({4.f, 4.f, 0.2f});
    if (body) {
      // Null adds no impact sound at all; a string other than "Metal" counts as wood.
      auto* s = o->AddComponent<ImpactSoundBody>();
      s->bodyType =
          std::string(body) == "Metal" ? ImpactSoundBody::BodyType::Metal : ImpactSoundBody::BodyType::Wood;
    }
    return o;
  }
  int Coins() const { return Setting::Instance()->COIN.Value(); }
  glm::vec3 AimLocal() const { return aimPoint->transform().localPosition(); }

  TouchPadWeapon* tpw = nullptr;
  tr::Object* rig = nullptr;
  LookScript* look = nullptr;
  tr::Camera* camera = nullptr;
  tr::Object* aimPoint = nullptr;
  tr::Object* dot = nullptr;
};

// The zone is the name of the object hit, read as a number: "07" pays like 7, while "7 " with its
// trailing space pays nothing. The weapon index picks the row and isMoveTarget the table, so
// weapon 3 on a moving target earns 100 + 3.
TEST_F(FireModeTest, ZonesPayFromTheTableOfTheTargetModeAndOnlyTenIsABullseye) {
  struct Case {
    const char* zone;
    int weapon;
    bool moving;
    int pays;
  };
  const Case cases[] = {
      {"10", 0, false, 10}, {"10", 2, false, 12}, {"10", 3, true, 103}, {"9", 1, false, 9},
      {"8", 2, true, 80},   {"7", 0, false, 7},   {"11", 0, false, 0},  {"Fragment", 1, false, 0},
      {"07", 0, false, 7},  {"7 ", 0, false, 0},
  };
  Enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("zone '") + c.zone + "'");
    // The choice changes without entering fire mode again, so the payment has to look up the index
    // at the moment of the shot.
    GameBase::Shared()->choose = c.weapon;
    tpw->isMoveTarget = c.moving;
    tr::Object* zone = Wall(c.zone, 10.f, "target");
    Run(1);
    // Coins and reports pile up from case to case, so differences are compared instead of totals.
    const int before = Coins();
    const int bullseyes = Reports(Q::Bullseye);
    tpw->RayShot();
    EXPECT_EQ(Coins() - before, c.pays);
    EXPECT_EQ(Reports(Q::Bullseye) - bullseyes, std::string(c.zone) == "10" ? 1 : 0);
    EXPECT_EQ(zone->transform().childCount(), 1) << "the mark is left whatever the zone";
    // The next case puts its box in the same place, where a leftover one could take the ray.
    tr::DestroyNow(zone);
  }
}

TEST_F(FireModeTest, MarksSitOnWhatTheyHitSizedByDistanceAndEndThemselves) {
  Enter();
  struct Case {
    float distance;  // from the camera to the surface
    float scale;
  };
  // The scale grows from 0.1 to 2 with the square of the distance over 150, capped at 1. At 5 that
  // is 0.1 + 1.9 * 25 / 150, about 0.417; 12.25 squared is just above 150, so from there on the
  // size stays 2.
  for (const Case c : {Case{5.f, 0.1f + 1.9f * 25.f / 150.f}, Case{12.25f, 2.f}, Case{30.f, 2.f}}) {
    SCOPED_TRACE(c.distance);
    // The surface's near face is 0.1 in front of its centre.
    tr::Object* wall = Wall("Wall", c.distance + 0.1f, "Untagged", "Wood");
    Run(1);
    tpw->RayShot();
    ASSERT_EQ(wall->transform().childCount(), 1);
    tr::Transform* mark = wall->transform().GetChild(0);
    EXPECT_EQ(mark->object().tag(), "decal");
    EXPECT_NEAR(mark->lossyScale().x, c.scale, 1e-3f);
    // For the surface at 5 the mark stands at z = -5 + 5 - 0.2 = -0.2, on the shooter's side of
    // the wall.
    EXPECT_NEAR(mark->position().z, EYE.z + c.distance - 0.2f, 1e-3f) << "0.2 out of the surface";
    EXPECT_NEAR(glm::dot(mark->forward(), glm::vec3(0, 0, 1)), 1.f, 1e-4f) << "facing into the surface";
    // The mark carries both looks as children, and the impact sound's body type decides which is
    // shown: wood gets the hole.
    EXPECT_TRUE(mark->Find("hole")->object().activeSelf());
    EXPECT_FALSE(mark->Find("scuff")->object().activeSelf());
    tr::DestroyNow(wall);
  }
  tr::Object* metal = Wall("Plate", 8.f, "Untagged", "Metal");
  Run(1);
  tpw->RayShot();
  tr::Transform* scuff = metal->transform().GetChild(0);
  EXPECT_FALSE(scuff->Find("hole")->object().activeSelf()) << "metal shows a bright scuff, no hole";
  EXPECT_TRUE(scuff->Find("scuff")->object().activeSelf());
  h.StepSeconds(9.5);
  EXPECT_EQ(metal->transform().childCount(), 1) << "a mark lasts at least 10 s";
  // Together with the 9.5 s above this makes 30.5 s, just past the longest life a mark can have.
  h.StepSeconds(21.0);
  EXPECT_EQ(metal->transform().childCount(), 0) << "and at most 30 s";
}

// With no collider ahead the shot still kicks the aim point. The heights after each frame read
// 0.1, 0.2, 0.1, 0, 0, so the fall takes back the whole rise and a shot leaves no lasting offset.
TEST_F(FireModeTest, AShotAtNothingOnlyKicksUpTwoFramesAndBackOverFour) {
  Enter();
  Run(1);
  // Taken before the shot, because a hit would turn the weapon holder towards what was struck and
  // a miss must not.
  const glm::quat holder = game->mainWeaponTrans->transform().rotation();
  const int coins = Coins();
  tpw->RayShot();
  std::vector<float> ys;
  for (int i = 0; i < 5; ++i) {
    Run(1);
    ys.push_back(AimLocal().y);
  }
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(Live("Surface mark") + Live("Target mark"), 0);
  ASSERT_EQ(ys.size(), 5u);
  EXPECT_NEAR(ys[0], 0.1f, 1e-5f);
  EXPECT_NEAR(ys[1], 0.2f, 1e-5f);
  EXPECT_NEAR(ys[2], 0.1f, 1e-5f);
  EXPECT_NEAR(ys[3], 0.f, 1e-5f);
  EXPECT_NEAR(ys[4], 0.f, 1e-5f);
  EXPECT_EQ(game->mainWeaponTrans->transform().rotation(), holder)
      << "nothing to face: the holder keeps its pose";

  // Two shots inside the kick add up, each step clamped: up 0.2, up 0.4 held at 0.3, less the two
  // falls of the second frame (0.4 unclamped).
  tpw->clampRayCasterPositionVector2 = {1.f, 0.3f};
  tpw->RayShot();
  tpw->RayShot();
  Run(1);
  EXPECT_NEAR(AimLocal().y, 0.2f, 1e-5f);
  Run(1);
  EXPECT_NEAR(AimLocal().y, 0.2f, 1e-5f);
  // The kick works on height alone, and the depth has to be exactly zero, not merely near it.
  EXPECT_EQ(AimLocal().z, 0.f);
}

// Guards against a delay between finger and bullet: the press is queued, and the one frame that
// follows must handle the button, pull the trigger, cast the ray and pay. Weapon 1 earns 10 + 1 =
// 11 for zone 10.
TEST_F(FireModeTest, APressOfShotCastsItsRayInTheSameFrame) {
  Enter(1);
  Wall("10", 10.f, "target");
  Run(1);
  const int coins = Coins();
  const std::int64_t frame = tr::Time::frameCount();
  h.Press(0, {200.f, 200.f});  // the shot button
  Run(1);
  EXPECT_EQ(tr::Time::frameCount(), frame + 1);
  EXPECT_EQ(tpw->rayShots, 1);
  EXPECT_EQ(Coins() - coins, 11) << "paid in the frame of the press";
  h.Release(0, {200.f, 200.f});
  // A release arrives a frame after it is made, so a few frames are run to let the pull end before
  // tear-down.
  Run(3);
}

TEST_F(FireModeTest, SwayGrowsWithTriggerTravelForPistolsAndJumpsForLongGuns) {
  struct Case {
    int weapon;  // 0 pistol, 1 smg, 2 rifle
    float push;
    bool trigger;
    float factor;
  };
  // A pistol's factor is its trigger travel, but at least 0.5: 0.75 stays 0.75 and 0 becomes 0.5.
  // Long guns know two values only, 0.5 at rest and 2.5 while the trigger is held.
  const Case cases[] = {{0, 0.f, false, 0.5f}, {0, 0.5f, false, 0.5f}, {0, 0.75f, false, 0.75f},
                        {0, 1.f, true, 1.f},   {1, 0.f, false, 0.5f},  {1, 1.f, true, 2.5f},
                        {2, 0.f, false, 0.5f}, {2, 1.f, true, 2.5f}};
  tpw->shakeAimV2 = {0.01f, 0.02f};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " push " << c.push);
    // The sway step is drawn when the pad is enabled, so it is switched off first and the two
    // random numbers are scripted before Enter switches it on again.
    tpw->object().SetActive(false);
    h.ScriptRandom({1.f, 1.f});  // the sway step drawn at enabling: (+sx, +sy)
    Enter(c.weapon);
    game->SetCurrentWeaponAmmo(0);  // a full pull clicks: no shot, no kick
    game->isTrigger.SetValue(c.trigger);
    // The travel is written after isTrigger, since setting isTrigger starts or resets the travel
    // itself. The accessor is read-only, and this cast is the way to hold a half-pulled trigger
    // still.
    const_cast<tr::rx::ReactiveValue<float>&>(game->triggerPush()).SetValue(c.push);
    // Enter has already run two frames of sway. Starting again from the centre leaves exactly one
    // step to measure, such as 0.01 * 2.5 = 0.025 for a held smg.
    aimPoint->transform().SetLocalPosition(glm::vec3(0.f));
    Run(1);
    EXPECT_NEAR(AimLocal().x, 0.01f * c.factor, 1e-5f);
    EXPECT_NEAR(AimLocal().y, 0.02f * c.factor, 1e-5f);
    game->isTrigger.SetValue(false);
    Run(1);
  }
}

TEST_F(FireModeTest, TheAimPointNeverLeavesItsClampAndItsDepthIsZero) {
  // With the long gun's factor of 2.5 one step could reach 0.75, beyond both limits, so the clamp
  // has to work again and again during the 240 frames.
  tpw->shakeAimV2 = {0.3f, 0.3f};
  tpw->clampRayCasterPositionVector2 = {0.4f, 0.25f};
  // The depth starts at 3 on purpose, to show that it is reset and not just left alone.
  aimPoint->transform().SetLocalPosition({0.f, 0.f, 3.f});
  Enter(1);
  game->isTrigger.SetValue(true);
  for (int i = 0; i < 240; ++i) {
    Run(1);
    ASSERT_LE(std::abs(AimLocal().x), 0.4f);
    ASSERT_LE(std::abs(AimLocal().y), 0.25f);
    ASSERT_EQ(AimLocal().z, 0.f);
  }
  game->isTrigger.SetValue(false);
}

TEST_F(FireModeTest, TheLaserHidesTheSightMarkWhichReturnsOnlyWhenNotAiming) {
  Enter();
  // The sight mark is a renderer on the aim point and the laser dot is that point's child. Hiding
  // the mark must therefore disable the renderer; deactivating the object would take the dot with
  // it.
  auto* mark = aimPoint->GetComponent<tr::MeshRenderer>();
  // The laser switch of the fire controls, which the game mode's laser button will drive.
  auto& laser = const_cast<tr::rx::ReactiveValue<bool>&>(game->isLaser());
  laser.SetValue(true);
  EXPECT_TRUE(dot->activeSelf());
  EXPECT_FALSE(mark->enabled());
  tpw->isAim.SetValue(true);
  // A change of isAim applies one frame late, so two frames pass before its effect is checked.
  Run(2);
  laser.SetValue(false);
  EXPECT_FALSE(dot->activeSelf());
  EXPECT_FALSE(mark->enabled()) << "aiming: no sight mark";
  // The mark needs both conditions: the laser off and the weapon not aimed. This lifts the second
  // one.
  tpw->isAim.SetValue(false);
  Run(2);
  EXPECT_TRUE(mark->enabled());
}

TEST_F(FireModeTest, TheRightMouseButtonAndTheLeftTriggerToggleAimingAsTheAimButtonDoes) {
  Enter();
  h.Press(tr::Input::MOUSE_RIGHT, {640.f, 360.f}, false);
  Run(1);
  EXPECT_TRUE(tpw->isAim.Value());
  // Letting go of the mouse button must not toggle again. The left trigger goes down in the same
  // frame, and aiming ends up off only if exactly one of the two inputs counted.
  h.Release(tr::Input::MOUSE_RIGHT, {640.f, 360.f}, false);
  h.input().QueueKey(tr::Key::TriggerLeft, true);
  Run(1);
  EXPECT_FALSE(tpw->isAim.Value());
  Run(5);
  EXPECT_FALSE(tpw->isAim.Value()) << "a held trigger toggles once";
  h.input().QueueKey(tr::Key::TriggerLeft, false);
  Run(1);
}

TEST_F(FireModeTest, InstantAimReturnsTheCameraAtOnceOnceThenItGlides) {
  tpw->camPositon = {0.3f, 0.2f, 0.f};
  game->weaponList[0]->offsetCamAim = {{0.f, 0.f, -0.5f}};
  Enter();
  // The flag works once: the first return jumps and clears it, so the second pass of the loop,
  // which does not set it again, has to glide.
  tpw->triggerInstantAim = true;
  for (const bool instant : {true, false}) {
    SCOPED_TRACE(instant);
    tpw->isAim.SetValue(true);
    // Long enough for the glide into the sights to finish, so the way back starts from the full
    // offset in both passes.
    Run(40);
    EXPECT_NE(camera->transform().localPosition(), tpw->camPositon);
    EXPECT_NEAR(camera->fieldOfView, tpw->fieldOfViewAim, 1e-3f);
    tpw->isAim.SetValue(false);
    Run(2);  // the change applies one frame late
    // Exact equality is meant: an instant return lands on camPositon itself, while a glide is
    // still on its way after these two frames.
    EXPECT_EQ(camera->transform().localPosition() == tpw->camPositon, instant);
    EXPECT_FALSE(tpw->triggerInstantAim);
    Run(30);
    EXPECT_EQ(camera->transform().localPosition(), tpw->camPositon);
  }
}

TEST_F(FireModeTest, AimingGlidesIntoTheSightsWithoutDriftingAndFinalizeHoldsThere) {
  game->weaponList[0]->offsetCamAim = {{0.f, 0.f, -0.5f}, {0.f, 0.f, -0.5f}, {0.f, 0.f, -0.5f}};
  game->weaponList[0]->offsetAim = {{0.f, -0.1f, 0.f}, {0.f, -0.1f, 0.f}, {0.f, -0.1f, 0.f}};
  Enter();
  // The resting place is recorded before aiming, because the offset is measured from it. Were the
  // 0.5 subtracted from the current position on every frame, 45 frames would carry the camera off
  // by 22.5.
  const glm::vec3 cam0 = camera->transform().position();
  tpw->isAim.SetValue(true);
  Run(45);
  const glm::vec3 anchor = EYE + glm::vec3(0.f, 0.f, 10.f);
  EXPECT_NEAR(camera->transform().position().z, cam0.z - 0.5f, 1e-4f) << "backed off once, not every frame";
  EXPECT_NEAR(camera->transform().position().x, anchor.x, 1e-4f);
  const glm::vec3 holder = game->mainWeaponTrans->transform().position();
  // The holder settles at the anchor's height of 2 less the 0.1 of offsetAim, which is 1.9.
  EXPECT_NEAR(holder.y, anchor.y - 0.1f, 1e-4f);
  tpw->FinalizeAim();
  // The second call shows that finalizing places the camera instead of adding the offset once
  // more.
  tpw->FinalizeAim();
  EXPECT_NEAR(camera->transform().position().z, cam0.z - 0.5f, 1e-4f);
}

TEST_F(FireModeTest, LightIndicatorsTurnAfterTheLastCartridgeAndBackAfterAReload) {
  // Builds a tagged lamp with a mesh. The light, if wanted, sits on a child, so it has to be
  // searched for below the lamp.
  auto indicator = [](const char* name, bool withLight) {
    tr::Object* o = tr::CreateObject(name);
    o->SetTag(LightsMeshOperator::TAG);
    o->AddComponent<tr::MeshRenderer>();
    if (withLight) tr::CreateObject("Halo", &o->transform())->AddComponent<tr::Light>();
    return o;
  };
  tr::Object* lit = indicator("Lamp A", true);
  tr::Object* bare = indicator("Lamp B", false);
  // Carries the tag but has no renderer. Nothing is asserted about it: the run only has to get
  // past it without harm.
  tr::Object* hole = tr::CreateObject("Lamp without a mesh");
  hole->SetTag(LightsMeshOperator::TAG);
  Enter();
  game->SetCurrentWeaponAmmo(1);
  // In fire mode the press fires at once, so pressing and releasing in one go uses up the single
  // cartridge.
  game->PressShot();
  game->ReleaseShot();
  h.StepSeconds(0.25);
  const tr::Color empty = tpw->materialLightColor[0];
  EXPECT_EQ(lit->GetComponent<tr::MeshRenderer>()->material.color, empty);
  EXPECT_EQ(bare->GetComponent<tr::MeshRenderer>()->material.color, empty);
  EXPECT_EQ(lit->GetComponentInChildren<tr::Light>()->color, tpw->haloLightColor[0]);
  // The count is set directly, without a reload, so the colours have to follow the number of
  // cartridges itself.
  game->SetCurrentWeaponAmmo(7);
  h.StepSeconds(0.25);
  EXPECT_EQ(lit->GetComponent<tr::MeshRenderer>()->material.color, tpw->materialLightColor[1]);
  EXPECT_EQ(lit->GetComponentInChildren<tr::Light>()->color, tpw->haloLightColor[1]);
}

TEST_F(FireModeTest, HandsTakeThePoseOfTheKindOrTypeThreeAndHoldTheWeaponAtTheGrip) {
  tr::Object* handsObj = tr::CreateObject("Hands");
  auto* manager = handsObj->AddComponent<HandsManager>();
  tr::Object* model = tr::CreateObject("Hands model", &handsObj->transform());
  // The model stands away from the holder, so a weapon can sit at local zero under a grip only if
  // it was really moved there.
  model->transform().SetPosition({3.f, 1.f, 0.f});
  auto* animator = model->AddComponent<tr::Animator>();
  manager->hands = model->Self();
  for (int i = 0; i < 4; ++i) {
    tr::Object* grip = tr::CreateObject("Grip " + std::to_string(i), &model->transform());
    grip->transform().SetLocalPosition({0.1f * i, -0.2f, 0.4f});
    grip->transform().SetLocalEulerAngles({0.f, 10.f, 0.f});
    // Grips start hidden, so a grip found active below was switched on together with its weapon.
    grip->SetActive(false);
    manager->weaponPositions.push_back(grip->Self());
  }
  model->SetActive(false);
  manager->SetTrigger("isShot");
  EXPECT_FALSE(animator->IsTriggerSet("isShot")) << "hidden hands take no trigger";
  struct Case {
    int weapon;
    const char* pose;
  };
  // The first three weapons have a pose named after their kind; index 3 takes the pose named by
  // its number.
  for (const Case c :
       {Case{0, "type_pistol"}, Case{1, "type_smg"}, Case{2, "type_rifl"}, Case{3, "type_3"}}) {
    SCOPED_TRACE(c.pose);
    // The weapon is tilted beforehand, so a local x angle of 0 later on proves that the grip's
    // pose replaced its own.
    game->weaponList[static_cast<std::size_t>(c.weapon)]->transform().SetLocalEulerAngles({25.f, 5.f, 0.f});
    Enter(c.weapon);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(animator->IsTriggerSet(c.pose));
    Weapon* weapon = game->currentWeapon();
    tr::Transform* grip = &manager->weaponPositions[static_cast<std::size_t>(c.weapon)]->transform();
    EXPECT_EQ(weapon->transform().parent(), grip);
    EXPECT_TRUE(grip->object().activeSelf());
    EXPECT_NEAR(glm::length(weapon->transform().localPosition()), 0.f, 1e-5f);
    EXPECT_NEAR(weapon->transform().localEulerAngles().x, 0.f, 1e-3f);
    animator->ResetTrigger(c.pose);
    game->isEditMode.SetValue(true);
    tpw->object().SetActive(false);
    game->SetStart();  // back on the holder, hands hidden
    EXPECT_FALSE(model->activeSelf());
  }
}

// The shipped machine pistol (weapon index 4, 0.06 s a shot) held for two seconds on the test range,
// at three frame rates: about 2 / 0.06 + 1 shots at each, not rounded down to whole frames.
TEST(FireModeRange, AHeldMachinePistolKeepsItsRateAtEveryFrameRate) {
  for (const int fps : {30, 60, 144}) {
    SCOPED_TRACE(fps);
    GameHarness h(tr::test::HarnessOptions{1.0 / fps});
    GameBase::Shared()->choose = 4;
    int index = -1;
    // LoadScene takes a position in the build list here, so the scene is looked up by path and
    // does not depend on the list's order.
    if (auto list = tr::Assets::ReadBuildList())
      for (std::size_t i = 0; i < list.value->size(); ++i)
        if ((*list.value)[i] == "scenes/firing_test.json") index = static_cast<int>(i);
    ASSERT_GE(index, 0) << "scenes/firing_test.json is in the build list";
    ASSERT_NE(h.LoadScene(index), nullptr);
    h.Step(3);
    GameMode* game = GameMode::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->isEditMode.Value()) << "the range opens in fire mode";
    // Far more than the 34 needed, so the burst cannot end on an empty magazine.
    game->SetCurrentWeaponAmmo(1000);
    const int before = game->touchPadWeapon->rayShots;
    game->PressShot();
    // Half a frame less than two seconds, so that rounding cannot add a frame at one rate and not
    // at another.
    h.StepSeconds(2.0 - 0.5 / fps);
    game->ReleaseShot();
    // 2 / 0.06 is 33.3, plus the shot fired at the pull. Waiting for whole frames would stretch
    // 0.06 s to 2 frames at 30 fps and give only about 31, outside the tolerance.
    EXPECT_NEAR(game->touchPadWeapon->rayShots - before, 34, 1);
    // The choice is shared state that outlives the harness, so it goes back to the first weapon.
    GameBase::Shared()->choose = 0;
  }
}

// The test range opens in fire mode with the shop panel put away, so that nothing offers to close
// it: closing it would lower the weapon out of sight.
TEST(FireModeRange, OpensWithTheShopPanelPutAway) {
  GameHarness h;
  ASSERT_NE(h.LoadScene("firing_test"), nullptr);
  h.Step(3);
  GameMode* game = GameMode::Instance();
  ASSERT_NE(game, nullptr);
  // Counted so that the test cannot pass merely because no panel of that name was found.
  int panels = 0;
  for (VUIAnimator* a : tr::FindAll<VUIAnimator>(true)) {
    if (a->nameAnimator != WeaponNames::PANEL_MAIN_SHOP) continue;
    ++panels;
    EXPECT_EQ(a->state.Value(), 0);
  }
  EXPECT_GT(panels, 0);
  EXPECT_FALSE(game->touchPadWeapon->IsShopOffset());
}

// Three grips are listed where four weapons need one. The load has to fail as a whole, with an
// error that names the weapon left without a grip.
TEST(HandsContent, HandsWithoutAGripPointForAWeaponAreRejectedAtLoadNamingIt) {
  GameHarness h;
  std::string error;
  const char* scene = R"({"objects": [{"name": "Hands", "components": [{"type": "HandsManager", "fields": {
      "hands": {"ref": "model"}, "weaponPositions": [{"ref": "g"}, {"ref": "g"}, {"ref": "g"}]}}],
      "children": [{"name": "Model", "id": "model", "children": [{"name": "Grip", "id": "g"}]}]}]})";
  EXPECT_EQ(h.LoadSceneJson(scene, &error), nullptr);
  EXPECT_NE(error.find("no grip point for weapon wp_04"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  // The shipped hands hold every weapon.
  const auto shipped = tr::Templates::Preload("templates/hands.json");
  EXPECT_TRUE(shipped) << shipped.error;
}

}  // namespace
}  // namespace tenring::test
