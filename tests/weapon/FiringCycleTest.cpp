// The firing cycle frame by frame at 1/60 s: trigger travel, single shots and bursts, clicks,
// reloads driven by animation events, shells, cartridges per weapon and the magazine change.
#include "controls/TouchPadWeapon.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "progress/VButton.h"
#include "progress/VLab.h"
#include "tests/weapon/WeaponFixture.h"
#include "weapon/SpentShell.h"

namespace tenring::test {
namespace {

using Q = QuestManager::QuestType;

// Frames at which the practice counter or the real cartridges went down, from now on.
class ShotTimes {
 public:
  // The starting value is stored before subscribing, so a value delivered on subscription is not
  // taken for a shot. Only a drop is recorded; a refill just moves the mark that later drops are
  // compared with.
  explicit ShotTimes(const tr::rx::ReactiveValue<int>& counter) {
    last = counter.Value();
    sub = counter.AsObservable().Subscribe([this](int v) {
      if (v < last) frames.push_back(tr::Time::frameCount());
      last = v;
    });
  }
  // The callback holds this object's address, so it must be gone before the object is. The counter
  // has to outlive the recorder.
  ~ShotTimes() { sub.Dispose(); }
  std::vector<std::int64_t> frames;

 private:
  int last = 0;
  tr::rx::Subscription sub;
};

TEST_F(WeaponTest, TriggerTravelsForItsTimeAtEveryFrameRateAndLetsGoAtOnce) {
  struct Case {
    float timePushTrigger;
    int fps;
    int framesToFull;  // after the frame of the press: ceil(timePushTrigger x fps)
  };
  // At 144 fps, 0.05 s is 7.2 frames and so takes 8, while 0.02 s is 2.88 and takes 3. A travel
  // time of 0 must be full without a single frame.
  for (const Case& c : {Case{0.05f, 60, 3}, Case{0.05f, 30, 2}, Case{0.05f, 144, 8}, Case{0.02f, 60, 2},
                        Case{0.02f, 144, 3}, Case{0.f, 60, 0}, Case{0.f, 144, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.timePushTrigger << " s at " << c.fps << " fps");
    h.engine().SetFixedDeltaTime(1.0 / c.fps);
    game->timePushTrigger = c.timePushTrigger;
    game->isTrigger.SetValue(true);
    // With a travel time of 0 the body never runs, so the division by it is never reached. For
    // 0.05 s at 60 fps the expected values are 0, 0.333 and 0.667.
    for (int i = 0; i < c.framesToFull; ++i) {
      const float travelled = static_cast<float>(i) / static_cast<float>(c.fps) / c.timePushTrigger;
      EXPECT_NEAR(game->triggerPush().Value(), travelled, 1e-4f) << "frame " << i;
      EXPECT_LT(game->triggerPush().Value(), 1.f) << "frame " << i;
      Run(1);
    }
    EXPECT_EQ(game->triggerPush().Value(), 1.f);
    // The visible trigger is a pose animator that follows the travel.
    EXPECT_FLOAT_EQ(VStateAnimator::FindAnimator("trigger")->stateValue.Value(), 1.f);
    game->isTrigger.SetValue(false);
    EXPECT_EQ(game->triggerPush().Value(), 0.f) << "a release is immediate";
    // Frames enough for a travel still running in the background to lift the value again, which it
    // must not.
    Run(20);
    EXPECT_EQ(game->triggerPush().Value(), 0.f);
  }
  h.engine().SetFixedDeltaTime(1.0 / 60.0);
}

// The hammer's value is 1 when cocked and 0 when down. A shot ends with it cocked, and a pull on
// an empty weapon leaves it at 0, which is how the two pulls are told apart besides their sounds.
TEST_F(WeaponTest, PistolInFireModeFiresAtOnceThenClicksWithTheHammerLeftDown) {
  FireMode();
  game->SetCurrentWeaponAmmo(1);
  game->PressShot();
  // Checked before a frame has run, so the cartridge has to leave inside PressShot.
  EXPECT_EQ(game->ammo().Value(), 0) << "fire mode: no hammer delay";
  EXPECT_EQ(Text("ammo_fire"), "0/7");
  game->ReleaseShot();
  Run(30);
  EXPECT_FLOAT_EQ(Hammer(), 1.f) << "re-cocked after the shot";
  EXPECT_EQ(sounds.Count("wp_01_shot"), 1);
  EXPECT_EQ(game->touchPadWeapon->rayShots, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (QuestManager::Report{Q::Shoot, 0, 1}));

  game->PressShot();
  game->ReleaseShot();
  Run(30);
  EXPECT_FLOAT_EQ(Hammer(), 0.f) << "an empty pull leaves the hammer down";
  EXPECT_EQ(sounds.Count("atch_mag_empty"), 1);
  EXPECT_EQ(sounds.Count("wp_01_shot"), 1);
  EXPECT_EQ(game->ammo().Value(), 0);
  EXPECT_EQ(reports.size(), 1u) << "a click counts no shot";
}

TEST_F(WeaponTest, HeldBurstFiresEveryCartridgeTimeShotApartThenOneClickAndStops) {
  Choose(1);  // 5 cartridges, 0.1 s apart
  // Without FireMode the weapon is in edit mode, where shots use up the practice counter ammoFake
  // and not the real cartridges.
  ASSERT_EQ(game->ammoFake.Value(), 5);
  ShotTimes shots(game->ammoFake);
  const auto pulled = tr::Time::frameCount();
  game->PressShot();
  // The five shots take about 0.45 s. The rest of the two seconds would show a click that repeats,
  // or a burst that starts over.
  Run(120);  // held for two seconds
  ASSERT_EQ(shots.frames.size(), 5u);
  EXPECT_EQ(shots.frames[0] - pulled, 3) << "edit mode: the hammer's fall (0.05 s) comes first";
  // 0.1 s is 6 frames. One frame either way is allowed, as a shot falls on whichever frame first
  // passes its time.
  for (size_t i = 1; i < shots.frames.size(); ++i) EXPECT_NEAR(shots.frames[i] - shots.frames[i - 1], 6, 1);
  EXPECT_EQ(sounds.Count("atch_mag_empty"), 1);
  EXPECT_EQ(sounds.Count("wp_02_shot"), 5);
  EXPECT_EQ(game->ammoFake.Value(), 0);
  EXPECT_EQ(Text("ammo_edit"), "0/5");
  EXPECT_EQ(game->triggerPush().Value(), 1.f) << "still held";
}

// Follows a release through the button: it reaches the trigger one frame late, and the burst
// notices at its next tick, before another cartridge is used.
TEST_F(WeaponTest, ReleasingTheShotButtonEndsTheBurstAtItsNextTick) {
  Choose(1);
  FireMode();
  ShotTimes shots(game->ammo());
  h.Press(0, {200, 200});  // the "shot" button
  Run(1);
  EXPECT_EQ(shots.frames.size(), 1u) << "fire mode: the first shot comes with the press";
  EXPECT_EQ(game->triggerPush().Value(), 1.f) << "the button pulls fully at once";
  // Eight frames since the press, so the shot due after 0.1 s has been fired and the next, due at
  // 0.2 s, has not.
  Run(7);
  EXPECT_EQ(shots.frames.size(), 2u);
  h.Release(0, {200, 200});
  Run(1);
  EXPECT_TRUE(game->isTrigger.Value()) << "the release arrives a frame later";
  Run(1);
  EXPECT_EQ(game->triggerPush().Value(), 0.f);
  // A burst that went on would have emptied the magazine within this second and clicked; 5 - 2 = 3
  // cartridges show that it stopped.
  Run(60);
  EXPECT_EQ(shots.frames.size(), 2u);
  EXPECT_EQ(game->ammo().Value(), 3);
  EXPECT_EQ(sounds.Count("atch_mag_empty"), 0);
}

TEST_F(WeaponTest, ShellEventsEjectOneShellPerWaitingCartridge) {
  struct Case {
    int weapon;
    const char* model;
    glm::vec3 lo, hi;  // bounds of the velocity drawn
  };
  // The bounds show the direction of ejection: weapon 0 throws its shells upwards, weapon 1
  // towards +x and weapon 3 towards -x.
  const Case cases[] = {
      {0, "shell_handgun_2", {0, 25, 0}, {20, 50, 5}},
      {1, "shell_rifle_2", {25, -10, -10}, {50, 10, 10}},
      {3, "shell_rifle_2", {-50, -10, -10}, {-25, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    Choose(c.weapon);
    // Two shots with no frame between them leave two shells waiting. The first event releases
    // both, so the second has to add nothing.
    game->Shot();
    game->Shot();
    EXPECT_EQ(Live("Shell"), 0) << "a shell waits for the shot animation";
    VAnimatorEvent::SendEvent("shell");
    VAnimatorEvent::SendEvent("shell");  // nobody waits any more
    std::vector<tr::Object*> shells;
    tr::Engine::Get().VisitObjects(false, [&](const tr::Object& o) {
      if (o.name() == "Shell") shells.push_back(const_cast<tr::Object*>(&o));
      return true;
    });
    ASSERT_EQ(shells.size(), 2u);
    for (tr::Object* s : shells) {
      // Shells are free in the world; under the weapon they would move along with it.
      EXPECT_EQ(s->transform().parent(), nullptr);
      tr::Object* model = VLab::findChildObj(&s->transform(), c.model);
      ASSERT_NE(model, nullptr);
      EXPECT_TRUE(model->activeSelf());
      const glm::vec3 v = s->GetComponent<tr::Rigidbody>()->velocity();
      for (int a = 0; a < 3; ++a) {
        EXPECT_GE(v[a], c.lo[a]);
        EXPECT_LE(v[a], c.hi[a]);
      }
    }
    h.StepSeconds(5.1);
    EXPECT_EQ(Live("Shell"), 0) << "shells are gone after 5 s";
  }
}

// A shell flies, lands on the bench and, once it lies still, leaves the physics where it lies,
// still shown; it never stops in the air, even where gravity is weak and its drag makes it fall
// slowly.
TEST_F(WeaponTest, AShellThatComesToRestLeavesThePhysicsWhereItLies) {
  const float gravities[] = {-9.81f, -58.f};  // the engine's default, the workbench's
  const float benchTop = -0.9f;
  for (const float g : gravities) {
    SCOPED_TRACE(g);
    physics.SetGravity({0, g, 0});
    // Counted before the shot, so that the same number afterwards proves the shell's body was
    // taken out.
    const int bodiesBefore = physics.bodyCount();
    Choose(1);
    game->Shot();
    VAnimatorEvent::SendEvent("shell");
    tr::Object* shell = nullptr;
    tr::Engine::Get().VisitObjects(false, [&](const tr::Object& o) {
      if (o.name() == "Shell") shell = const_cast<tr::Object*>(&o);
      return true;
    });
    ASSERT_NE(shell, nullptr);
    auto* spent = shell->GetComponent<SpentShell>();
    ASSERT_NE(spent, nullptr);
    // A tenth of a second after the throw, early enough that a shell called settled would have
    // stopped in mid-air.
    h.Step(6);
    EXPECT_FALSE(spent->settled()) << "thrown, it is in the air";
    // With the 6 frames above this is at most 286 frames, about 4.8 s, which stays inside the
    // shell's life of 5 s.
    for (int f = 0; f < 280 && !spent->settled(); ++f) h.Step();
    ASSERT_TRUE(spent->settled()) << "it comes to rest within its life";
    const glm::vec3 at = shell->transform().position();
    // Strong gravity presses a body a little into what it lies on.
    EXPECT_NEAR(at.y, benchTop, 0.12f) << "it settled on the bench, not above it";
    // Leaving the physics means both that the body is out of the world and that the colliders are
    // off, while the model stays visible.
    EXPECT_FALSE(shell->GetComponent<tr::Rigidbody>()->IsInWorld());
    for (tr::Collider* c : shell->GetComponentsInChildren<tr::Collider>()) EXPECT_FALSE(c->enabled());
    EXPECT_EQ(physics.bodyCount(), bodiesBefore);
    EXPECT_TRUE(VLab::findChildObj(&shell->transform(), "shell_rifle_2")->activeInHierarchy());
    h.Step(30);
    EXPECT_EQ(shell->transform().position(), at) << "it lies where it stopped";
    h.StepSeconds(5);
    EXPECT_EQ(Live("Shell"), 0);
  }
}

// The test sends the events itself in place of the animation. The reload waits for each in turn:
// magazine, magout, magin, hammer, slider and at last reload, which alone fills the magazine and
// gives the button back.
TEST_F(WeaponTest, ReloadRunsStepByStepOnItsAnimationEvents) {
  Run(10);  // the set-up's cocking of the hammer is over
  game->ammoFake.SetValue(2);
  h.Click(0, {600, 200});  // "reload_edit"
  EXPECT_FALSE(game->isCanReload().Value());
  // The button stops taking clicks for as long as the reload runs, so it cannot be started twice.
  EXPECT_FALSE(VButton::GetButton("reload_edit", 0)->image()->raycastTarget);
  EXPECT_FLOAT_EQ(Hammer(), 0.f);
  game->Shot();
  Run(1);
  EXPECT_EQ(sounds.Count("atch_mag_empty"), 1) << "a shot during a reload clicks";
  EXPECT_EQ(game->ammoFake.Value(), 2);

  VAnimatorEvent::SendEvent("magazine");
  // One is the magazine on the weapon, the other the falling copy.
  EXPECT_EQ(Live("Magazine"), 2) << "the old magazine drops as a copy";
  Run(30);
  for (const char* step : {"magout", "magin"}) VAnimatorEvent::SendEvent(step);
  Run(1);
  EXPECT_EQ(sounds.Count("pist_magout"), 1);
  EXPECT_EQ(sounds.Count("pist_magin"), 1);
  VAnimatorEvent::SendEvent("hammer");
  Run(10);
  EXPECT_FLOAT_EQ(Hammer(), 1.f) << "the pistol's hammer is re-cocked";
  VAnimatorEvent::SendEvent("slider");
  Run(1);
  EXPECT_EQ(sounds.Count("pist_slider"), 1);
  EXPECT_EQ(game->ammoFake.Value(), 2) << "cartridges come only with the last step";
  VAnimatorEvent::SendEvent("reload");
  EXPECT_EQ(game->ammoFake.Value(), 7);
  EXPECT_TRUE(game->isCanReload().Value());
  EXPECT_TRUE(VButton::GetButton("reload_edit", 0)->image()->raycastTarget);
  h.StepSeconds(2.1);
  EXPECT_EQ(Live("Magazine"), 1) << "the dropped copy is gone after 2 s";

  // One short of full, so that a stray reload event would show as 7.
  game->ammoFake.SetValue(6);
  VAnimatorEvent::SendEvent("magout");
  VAnimatorEvent::SendEvent("reload");
  Run(1);
  EXPECT_EQ(sounds.Count("pist_magout"), 1) << "events without a reload change nothing";
  EXPECT_EQ(game->ammoFake.Value(), 6);
  EXPECT_TRUE(reports.empty()) << "edit-mode reloads are free and count nothing";
}

// This kind has no hammer to cock, so the value stays at 0. The event must not hold up the steps
// after it either: the slider is still heard.
TEST_F(WeaponTest, ReloadOfAWeaponWithoutHammerIgnoresTheHammerEvent) {
  Choose(2);
  Run(10);
  game->ammoFake.SetValue(0);
  game->Reload();
  VAnimatorEvent::SendEvent("hammer");
  Run(10);
  EXPECT_FLOAT_EQ(Hammer(), 0.f);
  VAnimatorEvent::SendEvent("slider");
  Run(1);
  EXPECT_EQ(sounds.Count("rif_slider"), 1);
}

TEST_F(WeaponTest, FireModeReloadPaysOrOffersAnAdvert) {
  FireMode();
  Setting* setting = Setting::Instance();
  setting->COIN.SetValue(15);
  reports.clear();  // the rise itself is Money progress
  // With the magazine full the button does nothing at all, which is why coins, quests and the
  // reload state are left as they were.
  game->OnReloadButton();
  EXPECT_TRUE(reports.empty()) << "a full magazine: no charge, no quest step";
  EXPECT_TRUE(game->isCanReload().Value());

  game->SetCurrentWeaponAmmo(3);
  // Five coins are fewer than the price of 10. The press still counts as a quest step, but it ends
  // in an offer instead of a reload.
  setting->COIN.SetValue(5);
  game->OnReloadButton();
  EXPECT_EQ(Reports(Q::Reload), 1);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], (VAdsPopup::Offer{1, 100, 10, 5}));
  EXPECT_TRUE(game->isCanReload().Value()) << "no reload without coins";
  EXPECT_EQ(game->ammo().Value(), 3);

  VAdsPopup::Confirm();
  // The 5 coins left plus the 100 of the offer. Confirming does not start the reload; that takes
  // another press, which brings the coins down to 95.
  EXPECT_EQ(setting->COIN.Value(), 105);
  EXPECT_EQ(Reports(Q::VideoAds), 1);
  Run(1);
  EXPECT_EQ(sounds.Count("but_buy"), 1);

  game->OnReloadButton();
  EXPECT_EQ(setting->COIN.Value(), 95);
  EXPECT_EQ(Reports(Q::Reload), 2);
  EXPECT_FALSE(game->isCanReload().Value());
  VAnimatorEvent::SendEvent("reload");
  EXPECT_EQ(game->ammo().Value(), 7);

  Fit({1});  // the extended magazine: the dearer table
  game->SetCurrentWeaponAmmo(0);
  game->OnReloadButton();
  // The extended magazine costs 20 to fill, so 95 becomes 75.
  EXPECT_EQ(setting->COIN.Value(), 75);
}

// The real cartridges are kept in a cache by weapon index: weapon 0 goes from 7 to 5 and is found
// at 5 again after the change, and weapon 2 comes back with 3 of its 4.
TEST_F(WeaponTest, EachWeaponKeepsItsCartridgesAcrossWeaponChanges) {
  FireMode();
  game->Shot();
  game->Shot();
  Choose(2);
  EXPECT_EQ(game->ammo().Value(), 4) << "a weapon starts full";
  game->Shot();
  Choose(0);
  EXPECT_EQ(game->ammo().Value(), 5);
  EXPECT_EQ(Text("ammo_fire"), "5/7");
  Choose(2);
  EXPECT_EQ(game->ammo().Value(), 3);
  EXPECT_EQ(game->ammoFake.Value(), 4) << "the practice magazine refills on every set-up";
  EXPECT_EQ(game->ammoCache(), (std::unordered_map<int, int>{{0, 5}, {2, 3}})) << "by weapon index";
}

// Capacity and content are separate: a larger magazine raises the limit from 7 to 10 but leaves
// the 6 cartridges, and going back cuts the content to what fits, so 9 become 7.
TEST_F(WeaponTest, ExtendedMagazineChangesCapacityButNotTheCartridgesInIt) {
  FireMode();
  game->Shot();
  Fit({1});
  EXPECT_EQ(game->Capacity(), 10);
  EXPECT_EQ(game->ammoFake.Value(), 10);
  EXPECT_EQ(game->ammo().Value(), 6) << "fitting it does not top up";
  EXPECT_EQ(Text("ammo_fire"), "6/10");
  // Only the renderer of the standard magazine is disabled; the object stays, and removing the
  // part shows it again.
  auto* mesh = game->currentWeapon()->magazineObj->GetComponent<tr::MeshRenderer>();
  EXPECT_FALSE(mesh->enabled());
  EXPECT_TRUE(game->GetPartWeapon(GroupPart::magazine, 0).mainObj->activeSelf());

  game->SetCurrentWeaponAmmo(9);
  Fit({});
  EXPECT_EQ(game->ammo().Value(), 7) << "removing it leaves at most a standard magazine";
  EXPECT_EQ(game->ammoFake.Value(), 7);
  EXPECT_TRUE(mesh->enabled());

  Fit({3});  // the catalogue's second entry for the same part: lookups see only the first
  EXPECT_FALSE(game->IsEquipPart(GroupPart::magazine, 0));
  EXPECT_EQ(game->Capacity(), 7);
}

TEST_F(WeaponTest, PartLookupsAnswerForMissingSlotsAndParts) {
  Choose(1);
  // A slot the weapon does not have yields an empty part with the group none, so callers can test
  // the result without a separate check.
  const Weapon::Parts none = game->GetPartWeapon(GroupPart::laser, 0);  // a pistol's laser
  EXPECT_EQ(none.groupPart, GroupPart::none);
  EXPECT_FALSE(none.mainObj);
  EXPECT_TRUE(none.dopObjList.empty());
  EXPECT_EQ(game->GetPartWeapon(GroupPart::laser, 3).groupPart, GroupPart::laser);
  // Fitted from the record although this weapon has no laser slot 0. The two lookups differ:
  // IsEquipPart asks the record, GetPartWeapon asks the weapon.
  Fit({0, 2, 4});
  EXPECT_FALSE(game->IsEquipPart(GroupPart::grip, 0)) << "not in the catalogue";
  EXPECT_TRUE(game->IsEquipPart(GroupPart::laser, 0)) << "the record, not the slots, answers";
  EXPECT_EQ(game->numEquipSilencer().Value(), 1);
  EXPECT_EQ(game->numEquipScope().Value(), 1);
  EXPECT_FALSE(tr::FindObject("Sights")) << "iron sights hide under a scope";
  game->Shot();
  EXPECT_FALSE(game->currentWeapon()->fieryShotEffect->activeSelf()) << "no flash with a silencer";
  EXPECT_EQ(Live("Smoke"), 1) << "but smoke";
  Run(1);
  EXPECT_EQ(sounds.Count("smg_silencer"), 1);
}

// The flash is one object switched on and off again, still lit after the first frame and dark
// after the second, whereas each shot copies the smoke from its preset.
TEST_F(WeaponTest, ShotShowsTheFlashForTwoFramesAndCopiesTheSmoke) {
  game->Shot();
  tr::Object* flash = game->currentWeapon()->fieryShotEffect.Get();
  EXPECT_TRUE(flash->activeSelf());
  EXPECT_EQ(Live("Smoke"), 1) << "the copy is active, the preset is not";
  Run(1);
  EXPECT_TRUE(flash->activeSelf());
  Run(1);
  EXPECT_FALSE(flash->activeSelf());
}

// A pistol must offer laser slots 0 and 1, while a long gun's begin at 2, and a slot needs at
// least one object in dopObjList. Each case breaks one of these rules and expects the load to fail
// with the weapon's name in the message.
TEST(WeaponContent, WeaponsWithoutBothLaserSlotsOfTheirKindAreRejected) {
  struct Case {
    const char* name;
    std::string slots;
    const char* error;
  };
  const Case cases[] = {
      {"second laser missing", R"([{"groupPart": "laser", "id": 0, "dopObjList": [{"ref": "b"}]}])",
       "weapon 'Broken' offers no laser slot 1"},
      {"long gun with pistol lasers",
       R"([{"groupPart": "laser", "id": 0, "dopObjList": [{"ref": "b"}]},
           {"groupPart": "laser", "id": 1, "dopObjList": [{"ref": "b"}]}])",
       "weapon 'Broken' offers no laser slot 2"},
      {"laser without objects",
       R"([{"groupPart": "laser", "id": 0, "dopObjList": [{"ref": "b"}]}, {"groupPart": "laser", "id": 1}])",
       "weapon 'Broken': laser slot 1 has no beam object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tenring::test::GameHarness h;
    // The weapon's type hangs on the case's name, so renaming that case without changing this line
    // would turn it into a pistol, which its slots satisfy.
    const std::string type = std::string(c.name) == "long gun with pistol lasers" ? "smg" : "pistol";
    const std::string scene = R"({"objects": [{"name": "Broken", "components": [{"type": "Weapon", "fields": {
        "typeWeapon": ")" + type +
                              R"(", "partsList": )" + c.slots +
                              R"(}}], "children": [{"name": "b", "id": "b"}]}]})";
    std::string error;
    EXPECT_EQ(h.LoadSceneJson(scene, &error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tenring::test
