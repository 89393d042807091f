/*
 * Drives an animator on a small gun-and-slide hierarchy through counted frames, then checks the
 * pose, the state and the events heard. The fixture builds the objects, clips and controller; a
 * test gives the controller to the animator, sets triggers or parameters, and advances the harness
 * with Step. The frame that enters a state shows it at time 0, so n steps after a trigger the clip
 * is n - 1 frames in, and the expected times rest on that. Events go from the clip through the
 * animator to the Recorder on the same object. The last test builds its object, controller and
 * clip from JSON instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/res/Assets.h"
#include "tests/platform/anim/AnimTestClips.h"
#include "tests/support/EngineHarness.h"

namespace {
using tr::test::ClipEvent;
using tr::test::Curve;
using tr::test::Key;
using tr::test::MakeClip;
using tr::test::MakeController;
using tr::test::MakeState;
using tr::test::MakeTrigger;
using Heard = std::vector<std::string>;

// Hears every event of the animator on its object.
class Recorder : public tr::Component, public tr::AnimationEventReceiver {
 public:
  // Entries read "function:parameter" in order of arrival, so comparing whole lists checks order
  // and count together.
  Heard heard;
  std::function<void(std::string_view)> then;
  void OnAnimationEvent(std::string_view function, std::string_view parameter) override {
    heard.push_back(std::string(function) + ":" + std::string(parameter));
    // Runs after the entry is stored and as the last step, because the callback may destroy the
    // object this recorder sits on.
    if (then) then(parameter);
  }
};

// Runs a step of the test in the update phase, before the animators.
class Script : public tr::Component {
 public:
  // Lets a test set a trigger inside a frame instead of between two steps; while it is unset the
  // update does nothing.
  std::function<void()> onUpdate;
  void OnUpdate() override {
    if (onUpdate) onUpdate();
  }
};

// The function name is the same for every event, so the parameter is what tells them apart in the
// heard list.
ClipEvent Send(float time, std::string name) {
  return ClipEvent{time, "SendEvent", std::move(name)};
}

constexpr double FRAME = 1.0 / 16.0;  // exact in binary, so clip times land on keys

// A gun with a slide: Idle loops a turn of the gun; Shot (0.5 s) pushes the slide back and lets it
// half return, with an event at its start and three more on frame boundaries.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tr::RegisterAnimComponents();
    gun = tr::CreateObject("Gun");
    slide = tr::CreateObject("Slide", &gun->transform());
    recorder = gun->AddComponent<Recorder>();
    script = gun->AddComponent<Script>();
    animator = gun->AddComponent<tr::Animator>();
    // Idle moves only the gun's rotation and has no curve for the slide, so whatever pose Shot
    // leaves on the slide stays visible after the return to Idle.
    idle = MakeClip("anim/idle.json", 1.f, true,
                    {Curve{"", "localRotation", {Key{0.f, {0, 0, 0}}, Key{1.f, {0, 360, 0}}}}});
    // The events are listed out of time order, so the expected lists hold only if delivery goes by
    // time and not by position in this list. The easing named on a key shapes the stretch that
    // starts at that key: here from 0.25 s to 0.5 s.
    shot =
        MakeClip("anim/shot.json", 0.5f, false,
                 {Curve{"Slide",
                        "localPosition",
                        {Key{0.f, {0, 0, 0}}, Key{0.25f, {0, 0, -1}, "OutQuad"}, Key{0.5f, {0, 0, -0.5f}}}}},
                 {Send(0.375f, "forward"), Send(0.f, "start"), Send(0.125f, "shell"), Send(0.25f, "back")});
    // The transition names no source state, and it also fires while Shot itself is playing; the
    // retrigger test depends on that.
    gunController =
        MakeController("anim/gun.json", "Idle", {MakeState("Idle", idle), MakeState("Shot", shot)},
                       {MakeTrigger("isShot", "Shot")});
  }

  float SlideZ() const { return slide->transform().localPosition().z; }

  // One Step advances 1/16 s, so at speed 1 the 0.5 s of Shot last eight steps after the one that
  // enters it.
  tr::test::EngineHarness h{{.fixedDeltaTime = FRAME}};
  tr::Object* gun = nullptr;
  tr::Object* slide = nullptr;
  Recorder* recorder = nullptr;
  Script* script = nullptr;
  tr::Animator* animator = nullptr;
  std::shared_ptr<tr::AnimationClip> idle, shot;
  std::shared_ptr<tr::AnimatorController> gunController;
};

TEST_F(AnimatorTest, TriggerPlaysTheClipFromItsStartThatFrameThenReturnsToIdle) {
  animator->SetController(gunController);
  h.Step(3);
  ASSERT_TRUE(animator->IsInState("Idle"));
  EXPECT_NEAR(gun->transform().localEulerAngles().y, 360.f * 2.f / 16.f, 1e-3);  // idle advanced two frames

  int frame = 0;
  // Fires on the first scripted frame only. A trigger set again on later frames would restart Shot
  // and upset every time checked below.
  script->onUpdate = [&] {
    if (++frame == 1) animator->SetTrigger("isShot");
  };
  h.Step();
  EXPECT_TRUE(animator->IsInState("Shot"));
  EXPECT_FALSE(animator->IsTriggerSet("isShot"));  // consumed by the transition
  // The entry frame does not advance the clip: it shows the first key and already delivers the
  // event at time 0.
  EXPECT_EQ(animator->StateTime(), 0.0);
  EXPECT_EQ(recorder->heard, (Heard{"SendEvent:start"}));

  // Between keys: linear to 0.25 s, then OutQuad.
  const std::pair<int, float> expected[] = {
      {1, -0.25f}, {2, -0.5f}, {4, -1.f}, {5, -1.f + 0.5f * 0.4375f}, {7, -0.5f - 0.5f * 0.0625f}};
  // Frames already stepped since entry, so each row steps only the difference. Row 5 is 0.3125 s,
  // a quarter of the way from 0.25 to 0.5 s: OutQuad gives 1 - 0.75² = 0.4375, and z = -1 + 0.5 ×
  // 0.4375 = -0.78125. Row 7 is three quarters through: 1 - 0.25² = 0.9375, so z = -0.53125.
  int at = 0;
  for (auto [frames, z] : expected) {
    h.Step(frames - at);
    at = frames;
    EXPECT_NEAR(SlideZ(), z, 1e-5) << "after " << frames << " frames";
    EXPECT_NEAR(animator->NormalizedTime(), frames / 8.f, 1e-6);
  }
  h.Step();  // reaches 0.5 s: the end
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FLOAT_EQ(SlideZ(), -0.5f);  // Idle leaves the slide where Shot's last key put it
  EXPECT_EQ(recorder->heard,
            (Heard{"SendEvent:start", "SendEvent:shell", "SendEvent:back", "SendEvent:forward"}));
  // Long enough for two more passes of Shot; the count staying at four shows that the finished
  // state neither replays nor sends late events.
  h.Step(20);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_EQ(recorder->heard.size(), 4u);
}

TEST_F(AnimatorTest, AFrameThatOvershootsTheEndShowsTheLastKey) {
  animator->SetController(gunController);
  animator->speed = 0.75f;  // frames of 3/64 s do not land on 0.5 s
  h.Step();
  animator->SetTrigger("isShot");
  h.Step(11);  // entry, then ten frames: 0.46875 s
  EXPECT_TRUE(animator->IsInState("Shot"));
  // The eleventh advance takes the time from 0.46875 s past the 0.5 s end. The slide must still be
  // given the last key's value, although no frame showed the clip at exactly 0.5 s, before Idle
  // takes over.
  h.Step();  // 0.515625 s
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FLOAT_EQ(SlideZ(), -0.5f);
}

TEST_F(AnimatorTest, EventsFireOncePerPassInTimeOrderHoweverLongTheFrames) {
  // At speed 1 a frame covers 1/16 s; at 8 it covers the whole 0.5 s clip; at 40 it covers 2.5 s,
  // five times the clip, and a clip that does not loop must still send each event once.
  for (float speed : {1.f, 3.f, 8.f, 40.f}) {
    SCOPED_TRACE(speed);
    recorder->heard.clear();
    animator->SetController(gunController);
    animator->speed = speed;
    // Needed on each round: setting the controller already in use restarts nothing, so only Play
    // brings the animator from Idle back to Shot.
    animator->Play("Shot");
    h.Step(30);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(recorder->heard,
              (Heard{"SendEvent:start", "SendEvent:shell", "SendEvent:back", "SendEvent:forward"}));
  }
}

TEST_F(AnimatorTest, RetriggeringRestartsTheStateAndItsEvents) {
  animator->SetController(gunController);
  h.Step();
  animator->SetTrigger("isShot");
  h.Step(3);  // 0.125 s into Shot
  animator->SetTrigger("isShot");
  // Shot restarts from within itself. The slide jumps from its pose at 0.125 s back to the first
  // key, and "start" is heard a second time while "back" and "forward" are never reached.
  h.Step();
  EXPECT_EQ(animator->StateTime(), 0.0);
  EXPECT_FLOAT_EQ(SlideZ(), 0.f);
  EXPECT_EQ(recorder->heard, (Heard{"SendEvent:start", "SendEvent:shell", "SendEvent:start"}));
}

TEST_F(AnimatorTest, TriggersWaitForATransitionAndResetTriggerDropsThem) {
  animator->SetController(gunController);
  animator->SetTrigger("isShot");
  animator->ResetTrigger("isShot");
  animator->SetTrigger("isReload");  // no transition uses it: it stays set
  // Had the reset left "isShot" set, the animator would have gone to Shot within these frames.
  h.Step(2);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_TRUE(animator->IsTriggerSet("isReload"));
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsEveryLoop) {
  // Four frames make one loop, with "tick" on the seam and "half" in the middle.
  auto ticking = MakeClip("anim/tick.json", 0.25f, true,
                          {Curve{"Slide", "localScale", {Key{0.f, {1, 1, 1}}, Key{0.25f, {2, 2, 2}}}}},
                          {Send(0.125f, "half"), Send(0.f, "tick")});
  animator->SetController(MakeController("anim/tick_ctrl.json", "Tick", {MakeState("Tick", ticking)}));
  h.Step(17);  // entry at 0, then 16 frames: 1 s, four loops
  Heard fourLoops;
  for (int i = 0; i < 4; ++i) fourLoops.insert(fourLoops.end(), {"SendEvent:tick", "SendEvent:half"});
  fourLoops.push_back("SendEvent:tick");  // the fifth loop starts exactly at 1 s
  EXPECT_EQ(recorder->heard, fourLoops);
  // Normalized time keeps counting across loops instead of wrapping to 0..1: 1 s over a 0.25 s
  // clip is 4.
  EXPECT_NEAR(animator->NormalizedTime(), 4.f, 1e-6);
  // On the seam the pose is that of the new loop's first key, scale 1, not the old loop's last
  // key, scale 2.
  EXPECT_NEAR(slide->transform().localScale().x, 1.f, 1e-6);

  // One frame crossing two and a half loops hears each loop's events, in order.
  recorder->heard.clear();
  animator->speed = 10.f;  // 0.625 s in one frame
  // Goes from 1 s to 1.625 s. The tick at 1 s was heard already, so this frame gives half at
  // 1.125, tick at 1.25, half at 1.375, tick at 1.5 and half at 1.625, its end point included. The
  // pose then stands 0.125 s into a loop, halfway between scales 1 and 2.
  h.Step();
  EXPECT_EQ(recorder->heard, (Heard{"SendEvent:half", "SendEvent:tick", "SendEvent:half", "SendEvent:tick",
                                    "SendEvent:half"}));
  EXPECT_NEAR(slide->transform().localScale().x, 1.5f, 1e-5);
}

TEST_F(AnimatorTest, SwappingTheControllerRestartsAtItsDefaultState) {
  // A single key holds its value for the whole clip, so x = 5 marks that this clip has posed the
  // slide.
  auto held = MakeClip("anim/held.json", 0.5f, false,
                       {Curve{"Slide", "localPosition", {Key{0.f, {5, 0, 0}}}}}, {Send(0.f, "held")});
  // It shares the trigger and the Shot state with the gun's controller, so a trigger that survived
  // the swap would show up as Shot instead of Hold.
  auto handController =
      MakeController("anim/hand.json", "Hold", {MakeState("Hold", held), MakeState("Shot", shot)},
                     {MakeTrigger("isShot", "Shot")});
  animator->SetController(gunController);
  h.Step();
  animator->SetTrigger("isShot");
  h.Step(4);
  ASSERT_TRUE(animator->IsInState("Shot"));

  animator->SetTrigger("isShot");  // dropped by the swap
  animator->SetController(handController);
  EXPECT_EQ(animator->GetController(), handController.get());
  // Setting a controller from code also updates the path of the animator's controller field, so
  // both name the same asset.
  EXPECT_EQ(animator->controller.path, "anim/hand.json");
  h.Step();
  EXPECT_TRUE(animator->IsInState("Hold"));
  EXPECT_FLOAT_EQ(slide->transform().localPosition().x, 5.f);
  EXPECT_EQ(recorder->heard.back(), "SendEvent:held");

  // Hold does not loop and is the default state: it keeps its pose and does not restart.
  h.Step(20);
  // Twenty frames are 1.25 s, well past the 0.5 s clip. A restart would have sent "held" again.
  EXPECT_TRUE(animator->IsInState("Hold"));
  EXPECT_EQ(std::count(recorder->heard.begin(), recorder->heard.end(), "SendEvent:held"), 1);

  // The controller in use again: nothing restarts.
  animator->SetTrigger("isShot");
  h.Step(2);
  animator->SetController(handController);
  h.Step();
  EXPECT_TRUE(animator->IsInState("Shot"));
  // Entry plus one frame before the repeated SetController and one frame after it. A restart would
  // have put the animator back in Hold.
  EXPECT_NEAR(animator->StateTime(), 2 * FRAME, 1e-9);
}

TEST_F(AnimatorTest, AMissingPathIsLoggedOnceAndTheOtherCurvesStillPlay) {
  // The gun has no child "Frame", so the first curve finds no target while the second still does.
  auto partly =
      MakeClip("anim/partly.json", 0.5f, true,
               {Curve{"Frame/Hammer", "localRotation", {Key{0.f, {0, 0, 0}}, Key{0.5f, {-30, 0, 0}}}},
                Curve{"Slide", "localPosition", {Key{0.f, {0, 0, 0}}, Key{0.5f, {0, 0, -1}}}}});
  auto controller = MakeController("anim/partly_ctrl.json", "Play", {MakeState("Play", partly)});
  animator->SetController(controller);
  h.Step(5);
  // Entry and four frames are 0.25 s, half of the clip, so the slide is halfway to -1.
  EXPECT_NEAR(SlideZ(), -0.5f, 1e-6);
  animator->SetController(gunController);
  h.Step();
  // Playing the clip a second time after a swap must not log the missing path again.
  animator->SetController(controller);
  h.Step(5);
  EXPECT_EQ(h.log().Count("animation clip anim/partly.json: no object at path 'Frame/Hammer' under 'Gun'"),
            1);
}

TEST_F(AnimatorTest, ActiveCurvesShowAndHideChildren) {
  // The slide is shown from the first key and hidden at 0.125 s, two frames after entry. In
  // between the value holds, so the frame at 1/16 s still shows it.
  auto flash = MakeClip("anim/flash.json", 0.25f, false,
                        {Curve{"Slide", "active", {Key{0.f, {1}}, Key{0.125f, {0}}}}});
  animator->SetController(MakeController("anim/flash_ctrl.json", "Idle",
                                         {MakeState("Idle", nullptr), MakeState("Flash", flash)},
                                         {MakeTrigger("fire", "Flash")}));
  // Hidden beforehand, so being shown in the entry frame can only come from the curve, which
  // therefore has to reach an inactive child.
  slide->SetActive(false);
  h.Step();
  animator->SetTrigger("fire");
  h.Step();
  EXPECT_TRUE(slide->activeSelf());
  h.Step();
  EXPECT_TRUE(slide->activeSelf());
  h.Step();
  EXPECT_FALSE(slide->activeSelf());
  h.Step(5);
  EXPECT_TRUE(animator->IsInState("Idle"));  // a state without a clip holds
  EXPECT_FALSE(slide->activeSelf());
}

TEST_F(AnimatorTest, ConditionTransitionsFollowParametersWithoutRestarting) {
  // The clip has no curves; its event serves to count entries. A loop takes four frames, so within
  // two frames a second "step" could only mean that Walk was entered again.
  auto walk = MakeClip("anim/walk.json", 0.25f, true, {}, {Send(0.f, "step")});
  auto controller =
      MakeController("anim/walker.json", "Idle", {MakeState("Idle", idle), MakeState("Walk", walk)});
  // No source state is set and the condition stays true while Walk plays. Unlike a trigger, which
  // is consumed and may restart its own state, a condition must not re-enter the state it leads
  // to.
  tr::AnimatorController::Transition toWalk;
  toWalk.to = "Walk";
  toWalk.conditions = {{"speed", tr::AnimatorConditionMode::Greater, 0.5f}};
  tr::AnimatorController::Transition toIdle;
  toIdle.from = "Walk";
  toIdle.to = "Idle";
  toIdle.conditions = {{"speed", tr::AnimatorConditionMode::Less, 0.5f}};
  controller->transitions = {toWalk, toIdle};
  controller->parameters = {{"speed", 0.f}};
  animator->SetController(controller);
  h.Step(2);
  EXPECT_TRUE(animator->IsInState("Idle"));
  animator->SetFloat("speed", 1.f);
  h.Step(3);  // enters, then two frames in Walk without re-entering it
  EXPECT_TRUE(animator->IsInState("Walk"));
  EXPECT_NEAR(animator->StateTime(), 2 * FRAME, 1e-9);
  EXPECT_EQ(recorder->heard, (Heard{"SendEvent:step"}));
  animator->SetFloat("speed", 0.f);
  h.Step();
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, AReceiverThatDestroysTheObjectStopsTheRestOfThePass) {
  animator->SetController(gunController);
  animator->speed = 8.f;
  Heard heard;  // the recorder goes with the gun
  recorder->then = [&](std::string_view name) {
    heard.emplace_back(name);
    if (name == "shell") tr::DestroyNow(gun);
  };
  h.Step();
  animator->SetTrigger("isShot");
  h.Step(2);  // the second frame crosses every event: delivery stops at "shell"
  EXPECT_EQ(heard, (Heard{"start", "shell"}));
  // Two more frames run with the gun and its animator already destroyed.
  h.Step(2);
}

TEST_F(AnimatorTest, AnEventWithNoReceiverIsLoggedOncePerFunction) {
  tr::Object* bare = tr::CreateObject("Bare");
  // The child is there so that the slide curve finds its target; only the event receiver is
  // missing.
  tr::CreateObject("Slide", &bare->transform());
  auto* quiet = bare->AddComponent<tr::Animator>();
  quiet->SetController(gunController);
  quiet->Play("Shot");
  h.Step(20);
  quiet->Play("Shot");
  // Two passes of four events make eight undelivered calls of one function, yet a single log line
  // is expected.
  h.Step(20);
  EXPECT_EQ(h.log().Count("animation event 'SendEvent' of clip anim/shot.json has no receiver on 'Bare'"), 1);
}

TEST_F(AnimatorTest, ASceneNamesItsControllerByPath) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's files.
  const fs::path root = fs::temp_directory_path() / ("tenring-anim-scene-" + std::to_string(::getpid()));
  fs::create_directories(root / "anim");
  std::ofstream(root / "anim/recoil.json") << R"({"type": "AnimationClip", "fields": {"length": 0.25,
    "curves": [{"path": "Body/Slide", "property": "localPosition",
                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 0, -1]}]}]}})";
  std::ofstream(root / "anim/pistol.json")
      << R"({"type": "AnimatorController", "fields": {"defaultState": "Idle",
    "states": [{"name": "Idle"}, {"name": "Shot", "clip": "anim/recoil.json"}],
    "transitions": [{"trigger": "isShot", "to": "Shot"}]}})";
  tr::Assets::SetRoot(root);
  std::string error;
  ASSERT_NE(h.LoadSceneJson(R"({"objects": [{"name": "Pistol",
      "components": [{"type": "Animator", "fields": {"controller": "anim/pistol.json", "speed": 2}}],
      "children": [{"name": "Body", "children": [{"name": "Slide"}]}]}]})",
                            &error),
            nullptr)
      << error;
  h.Step();
  auto* pistol = tr::FindFirst<tr::Animator>();
  ASSERT_NE(pistol, nullptr);
  EXPECT_TRUE(pistol->IsInState("Idle"));
  pistol->SetTrigger("isShot");
  h.Step(2);  // entry, then one frame at double speed
  // At double speed one frame covers 0.125 s of the 0.25 s clip, so the slide is halfway to -1.
  // The curve's path "Body/Slide" is resolved from the animator's object, just like the lookup
  // here.
  EXPECT_NEAR(pistol->transform().Find("Body/Slide")->localPosition().z, -0.5f, 1e-6);
  fs::remove_all(root);
}

}  // namespace
