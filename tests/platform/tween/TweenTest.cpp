/*
 * Plays single tweens frame by frame and checks their values, callbacks and handles. A test
 * creates tweens over local variables through getters and setters, moves the manager on by fixed
 * times, and compares the variables and the recorded events with numbers worked out by hand.
 * Handles are used before, during and after a tween's life, also from inside its own callbacks,
 * because a tween may end while user code still holds its handle. Tests that go through several
 * cases clear the manager or the events in between, so that nothing left over from one case
 * reaches the next.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "TweenFixture.h"

namespace tr {
namespace {

using TweenTest = TweenFixture;

TEST_F(TweenTest, DefaultsToOutQuadAndLandsExactlyOnTheEnd) {
  float x = 0.f;
  Tween tween = Move(x, 3.f, 1.f).OnComplete(Note("complete")).OnKill(Note("kill"));
  Frame(0.25f);
  // OutQuad is 1 - (1 - t)^2: t = 0.25 gives 1 - 0.5625 = 0.4375, and t = 0.5 gives 0.75.
  EXPECT_NEAR(x, 3.f * 0.4375f, 1e-6f);
  Frame(0.25f);
  EXPECT_NEAR(x, 3.f * 0.75f, 1e-6f);
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_FLOAT_EQ(tween.ElapsedPercentage(), 0.5f);
  Frames(2, 0.25f);
  EXPECT_EQ(x, 3.f);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
  // Further frames must not repeat the callbacks of a finished tween.
  Frames(3, 0.25f);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsAfterItsDelay) {
  float x = 0.f;
  int starts = 0;
  Tween tween = MoveLinear(x, 10.f, 1.f).SetDelay(0.5f).OnStart([&] { ++starts; });
  x = 2.f;  // changed after creation, before the tween starts
  Frame(0.375f);
  EXPECT_EQ(x, 2.f);
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(tween.IsPlaying());
  x = 6.f;       // changed during the delay
  Frame(0.75f);  // 0.125 of delay left; the other 0.625 plays
  EXPECT_EQ(starts, 1);
  // The tween starts from 6, the value at the end of the delay, so x = 6 + (10 - 6) * 0.625 = 8.5.
  // A start read at creation or in the first frame would give another result.
  EXPECT_NEAR(x, 6.f + 4.f * 0.625f, 1e-5f);
}

TEST_F(TweenTest, ZeroDurationWritesAtOnceAndCompletesInTheNextUpdate) {
  // A negative duration behaves like zero.
  for (float duration : {0.f, -1.f}) {
    SCOPED_TRACE(duration);
    events.clear();
    float x = 1.f;
    // The value is written before the first update, but OnStart, OnComplete and OnKill wait for
    // that update.
    Tween tween =
        Move(x, 5.f, duration).OnStart(Note("start")).OnComplete(Note("complete")).OnKill(Note("kill"));
    EXPECT_EQ(x, 5.f);  // before any frame
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(events.empty());
    x = 7.f;  // someone else writes it in the same frame: the completion must not write again
    Frame(0.1f);
    EXPECT_EQ(x, 7.f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete", "kill"}));
  }
}

TEST_F(TweenTest, ZeroDurationHonoursOptionsSetAfterCreation) {
  float relative = 1.f;
  // The offset counts from the value before the tween's own write: 1 + 5 = 6. Reading the start
  // after 5 had been written would give 10.
  Move(relative, 5.f, 0.f).SetRelative();
  EXPECT_EQ(relative, 6.f);

  float from = 1.f;
  // An even number of yoyo loops ends at the start, so the value must be 1 again, not 5.
  Move(from, 5.f, 0.f).SetLoops(2, LoopType::Yoyo);  // there and back
  EXPECT_EQ(from, 1.f);

  float delayed = 1.f;
  Tween late = Move(delayed, 5.f, 0.f).SetDelay(0.5f).OnComplete(Note("late"));
  EXPECT_EQ(delayed, 1.f);  // a delay holds the write back as well
  Frame(0.25f);
  EXPECT_EQ(delayed, 1.f);
  Frame(0.25f);
  EXPECT_EQ(delayed, 5.f);
  EXPECT_EQ(events, std::vector<std::string>{"late"});
  EXPECT_FALSE(late.IsActive());
}

struct LoopRow {
  LoopType type;
  int loops;
  // Must be a multiple of 0.25, because the test turns it into a whole number of frames.
  float at;        // seconds played, in frames of 0.25 s
  float expected;  // linear 0 -> 1 over 1 s
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  // Each loop lasts 1 s. At 1.25 s the second loop is a quarter done: Restart gives 0.25, Yoyo
  // runs backwards and gives 0.75, Incremental starts from 1 and gives 1.25. Yoyo ends at 1 after
  // three loops and at 0 after two. At 11.25 s the twelfth loop is running, which is a backward
  // one.
  const LoopRow rows[] = {
      {LoopType::Restart, 3, 0.75f, 0.75f},
      {LoopType::Restart, 3, 1.25f, 0.25f},
      {LoopType::Restart, 3, 3.f, 1.f},
      {LoopType::Yoyo, 3, 1.25f, 0.75f},
      {LoopType::Yoyo, 3, 2.25f, 0.25f},
      {LoopType::Yoyo, 3, 3.f, 1.f},
      {LoopType::Yoyo, 2, 2.f, 0.f},
      {LoopType::Incremental, 3, 1.25f, 1.25f},
      {LoopType::Incremental, 3, 3.f, 3.f},
      {LoopType::Restart, INFINITE_LOOPS, 10.5f, 0.5f},
      {LoopType::Yoyo, INFINITE_LOOPS, 11.25f, 0.75f},
  };
  for (const LoopRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(row.type) << " loops " << row.loops
                                    << " at " << row.at);
    // The tween of an infinite row is still active here, and its setter and callbacks refer to
    // locals of the previous pass. It must be gone before the next frame runs.
    TweenManager::Get().Clear();
    float x = 0.f;
    int steps = 0;
    int completes = 0;
    Tween tween = MoveLinear(x, 1.f, 1.f)
                      .SetLoops(row.loops, row.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
    Frames(static_cast<int>(row.at / 0.25f), 0.25f);
    EXPECT_NEAR(x, row.expected, 1e-5f);
    // The check for loops > 0 keeps the infinite rows from counting as finished.
    bool finished = row.loops > 0 && row.at >= static_cast<float>(row.loops);
    EXPECT_EQ(tween.IsActive(), !finished);
    EXPECT_EQ(completes, finished ? 1 : 0);
    // One step for each whole second played, the last loop included: 3 s give three steps, 1.25 s
    // give one.
    EXPECT_EQ(steps, static_cast<int>(row.at));
  }
}

TEST_F(TweenTest, OneLongFrameCrossesSeveralLoops) {
  float x = 0.f;
  int steps = 0;
  MoveLinear(x, 1.f, 1.f).SetLoops(4).OnStepComplete([&] { ++steps; });
  // The frame passes the loop ends at 1 s and 2 s and stops halfway through the third loop, so
  // both step callbacks must fire in this one update.
  Frame(2.5f);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  EXPECT_EQ(steps, 2);
}

TEST_F(TweenTest, KillStopsWithoutCompletionUnlessAskedTo) {
  float x = 0.f;
  Tween killed = MoveLinear(x, 1.f, 1.f).OnComplete(Note("complete")).OnKill(Note("kill"));
  Frame(0.5f);
  killed.Kill();
  Frame(0.25f);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(events, std::vector<std::string>{"kill"});
  EXPECT_FALSE(killed.IsActive());

  events.clear();
  float y = 0.f;
  Tween completed = MoveLinear(y, 1.f, 1.f).OnComplete(Note("complete")).OnKill(Note("kill"));
  Frame(0.25f);
  // With true, the end value is written and "complete" fires before "kill", all inside this call
  // and without a frame.
  completed.Kill(true);
  EXPECT_EQ(y, 1.f);
  EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, CompleteJumpsToTheEndOnce) {
  float x = 0.f;
  int completes = 0;
  Tween tween = Move(x, 4.f, 2.f).SetDelay(1.f).OnComplete([&] { ++completes; });
  tween.Complete();  // before it even started: reads the start, skips the delay
  EXPECT_EQ(x, 4.f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(tween.IsActive());
  // The tween is already over, so neither call may raise the count again.
  tween.Complete();
  tween.Kill(true);
  Frame(0.5f);
  EXPECT_EQ(completes, 1);

  float y = 0.f;
  Tween forever = MoveLinear(y, 1.f, 1.f).SetLoops(INFINITE_LOOPS, LoopType::Incremental).OnComplete([&] {
    ++completes;
  });
  Frame(1.5f);
  // At 1.5 s the tween is in its second loop, which runs from 1 to 2, so y ends at 2. The counter
  // is shared with the first tween, hence a total of two.
  forever.Complete();  // ends with the loop it is in
  EXPECT_NEAR(y, 2.f, 1e-6f);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  float x = 0.f;
  Tween tween = MoveLinear(x, 1.f, 1.f);
  Frame(0.25f);
  tween.Pause();
  // This full second would be enough to finish the tween. It is not made up after Play: the next
  // frame continues from 0.25.
  Frames(4, 0.25f);
  EXPECT_EQ(x, 0.25f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  tween.Play();
  Frame(0.25f);
  EXPECT_EQ(x, 0.5f);
  EXPECT_TRUE(tween.IsPlaying());
}

TEST_F(TweenTest, RestartGoesBackToTheStartValue) {
  float x = 2.f;
  Tween tween = MoveLinear(x, 4.f, 1.f).SetDelay(0.5f);
  // One second is 0.5 s of delay and 0.5 s of movement: 2 + (4 - 2) * 0.5 = 3.
  Frames(2, 0.5f);
  EXPECT_EQ(x, 3.f);
  // The start value is written inside the call, before the delay runs again.
  tween.Restart();
  EXPECT_EQ(x, 2.f);
  Frame(0.5f);  // the delay again
  EXPECT_EQ(x, 2.f);
  Frame(0.5f);
  EXPECT_EQ(x, 3.f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  float x = 5.f;
  // The end is 5 - 2 = 3, so the halfway value is 4.
  MoveLinear(x, -2.f, 1.f).SetRelative();
  Frame(0.5f);
  EXPECT_EQ(x, 4.f);
  Frame(0.5f);
  EXPECT_EQ(x, 3.f);
}

TEST_F(TweenTest, BlendableMovesOfOneValueAddUp) {
  float x = 10.f;
  auto get = [&x] { return x; };
  auto set = [&x](float v) { x = v; };
  // Both moves keep the default ease, which is at 0.75 after half the time. Each has then added
  // 0.75, so x is 11.5.
  By<float>(get, set, 1.f, 1.f);
  By<float>(get, set, 1.f, 1.f);
  Frame(0.5f);
  EXPECT_NEAR(x, 10.f + 2.f * 0.75f, 1e-5f);
  x += 100.f;  // a write from elsewhere is kept: blendable moves only add their share
  Frame(0.5f);
  // 11.5 + 100 plus the 0.25 that each move still had to add. A tween that wrote absolute values
  // would have wiped out the 100.
  EXPECT_NEAR(x, 112.f, 1e-4f);

  // Two opposite moves started at different times cancel out once both are over.
  float y = 0.f;
  auto getY = [&y] { return y; };
  auto setY = [&y](float v) { y = v; };
  By<float>(getY, setY, 2.5f, 0.5f);
  Frame(0.25f);
  // The second move starts while the first is half done, so both write to y for a while.
  By<float>(getY, setY, -2.5f, 0.5f);
  Frames(3, 0.25f);
  EXPECT_NEAR(y, 0.f, 1e-5f);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheTimeScaleIsZero) {
  float scaled = 0.f;
  float real = 0.f;
  int scaledUpdates = 0;
  MoveLinear(scaled, 1.f, 1.f).OnUpdate([&] { ++scaledUpdates; });
  MoveLinear(real, 1.f, 1.f).SetUpdate(true);
  for (int i = 0; i < 2; ++i) TweenManager::Get().Update(0.f, 0.25f);
  EXPECT_EQ(scaled, 0.f);
  // A frame without scaled time does not even call OnUpdate.
  EXPECT_EQ(scaledUpdates, 0);
  EXPECT_EQ(real, 0.5f);
  // Each tween takes its own argument: 0.125 s for the scaled one and 0.25 s for the real one.
  TweenManager::Get().Update(0.125f, 0.25f);
  EXPECT_EQ(scaled, 0.125f);
  EXPECT_EQ(real, 0.75f);
}

TEST_F(TweenTest, DeadTargetStopsSilently) {
  auto token = std::make_shared<LifeToken>();
  float x = 0.f;
  int writes = 0;
  Tween tween = To<float>([&] { return x; },
                          [&](float v) {
                            x = v;
                            ++writes;
                          },
                          1.f, 1.f)
                    .SetTarget(token)
                    .OnUpdate(Note("update"))
                    .OnComplete(Note("complete"))
                    .OnKill(Note("kill"));
  Frame(0.25f);
  token->alive = false;
  // Two seconds would finish a living tween. Here the setter is not called again, and "complete"
  // and "kill" are not logged either.
  Frames(8, 0.25f);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(events, std::vector<std::string>{"update"});
  EXPECT_FALSE(tween.IsActive());
  tween.Complete();
  EXPECT_EQ(writes, 1);

  // Gone before a zero-duration tween is even made: nothing is written.
  float y = 0.f;
  // The dead token is passed in at creation, not chained with SetTarget, since a zero-duration
  // tween does not wait for a frame to write.
  To<float>([&] { return y; }, [&](float v) { y = v; }, 1.f, 0.f, token);
  EXPECT_EQ(y, 0.f);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, TargetDyingInsideACallbackStopsTheRest) {
  auto token = std::make_shared<LifeToken>();
  float x = 0.f;
  // The end value is written first, then OnStepComplete runs and the target dies there. "complete"
  // and "kill" would come next and must check the target again.
  MoveLinear(x, 1.f, 1.f)
      .SetTarget(token)
      .OnStepComplete([&] { token->alive = false; })
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"));
  Frame(1.f);
  EXPECT_EQ(x, 1.f);
  EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, DeadHandlesAreHarmless) {
  Tween none;
  float x = 0.f;
  Tween old = MoveLinear(x, 1.f, 0.5f);
  Frame(0.5f);
  ASSERT_FALSE(old.IsActive());
  // The freed slot is reused: the stale handle must not reach the new tween.
  float y = 0.f;
  Tween fresh = MoveLinear(y, 1.f, 1.f);
  // Takes an empty handle and a stale one through the whole interface. If any call reached the new
  // tween, its ease, delay, start or loops would change and y would not be 0.5 after the next
  // frame.
  for (Tween* handle : {&none, &old}) {
    handle->SetEase(Ease::InBack)
        .SetDelay(1.f)
        .SetLoops(3)
        .SetRelative()
        .From(0.5f)
        .OnComplete(Note("stale"));
    handle->Pause();
    handle->Kill();
    handle->Complete();
    handle->Restart();
    handle->Play();
    EXPECT_FALSE(handle->IsActive());
    EXPECT_FALSE(handle->IsPlaying());
    EXPECT_EQ(handle->Elapsed(), 0.f);
    EXPECT_EQ(handle->ElapsedPercentage(), 0.f);
  }
  Frame(0.5f);
  EXPECT_EQ(y, 0.5f);
  EXPECT_TRUE(fresh.IsPlaying());
  // Clear turns the handle of a running tween into a dead one too, so the Kill after it finds
  // nothing to act on.
  TweenManager::Get().Clear();
  fresh.Kill();
  EXPECT_FALSE(fresh.IsActive());
  EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, CallbacksMayKillCreateAndCompleteTweensDuringUpdate) {
  float a = 0.f, b = 0.f, c = 0.f, d = 0.f;
  Tween later;
  Tween created;
  Tween self;
  // The callback uses handles that are filled in later, so it captures them by reference, and they
  // are declared before the tweens.
  MoveLinear(a, 1.f, 1.f).OnUpdate([&] {
    later.Kill();
    // OnUpdate runs in each frame; the check keeps the second frame from making another tween in
    // place of the first.
    if (!created) created = MoveLinear(c, 1.f, 1.f);
  });
  later = MoveLinear(b, 1.f, 1.f);  // its turn comes after the first one's in the same frame
  // Completing from its own OnUpdate takes d to 1 in the first frame, and "self complete" is
  // logged once.
  self = MoveLinear(d, 1.f, 1.f).OnUpdate([&] { self.Complete(); }).OnComplete(Note("self complete"));
  Frame(0.25f);
  EXPECT_EQ(b, 0.f);  // killed before its turn
  EXPECT_EQ(c, 0.f);  // made during the pass: moves from the next frame
  EXPECT_EQ(d, 1.f);
  EXPECT_EQ(events, std::vector<std::string>{"self complete"});
  Frame(0.25f);
  EXPECT_EQ(c, 0.25f);
  EXPECT_FALSE(self.IsActive());

  // A tween that kills itself and replaces its own callback while it runs.
  float e = 0.f;
  Tween killer;
  killer = MoveLinear(e, 1.f, 1.f).OnUpdate([&] {
    // This replaces the callback that is running at this moment, so the running one must stay
    // valid until it returns. The new one is not called, because the tween is killed right after.
    killer.OnUpdate(Note("replaced"));
    killer.Kill();
  });
  Frames(2, 0.25f);
  EXPECT_EQ(e, 0.25f);
  EXPECT_EQ(events, std::vector<std::string>{"self complete"});
}

TEST_F(TweenTest, CallbacksMayRestartTheirTweenOrClearEverything) {
  float x = 0.f;
  int completes = 0;
  Tween again;
  again = MoveLinear(x, 1.f, 0.5f).OnComplete([&] {
    // Restarts after the first completion only, so that the second one lets the tween end.
    if (++completes < 2) again.Restart();
  });
  Frame(0.5f);
  EXPECT_TRUE(again.IsActive());  // restarted from its completion, so not removed
  EXPECT_EQ(x, 0.f);
  Frame(0.25f);
  EXPECT_EQ(x, 0.5f);
  Frame(0.25f);
  EXPECT_EQ(completes, 2);
  EXPECT_FALSE(again.IsActive());

  // Clear from a callback run by Complete() outside the update: nothing is freed under it.
  float y = 0.f;
  Tween other = MoveLinear(y, 1.f, 1.f);
  Tween clearing =
      MoveLinear(x, 1.f, 1.f).OnComplete([&] { TweenManager::Get().Clear(); }).OnKill(Note("kill"));
  clearing.Complete();
  EXPECT_FALSE(clearing.IsActive());
  EXPECT_FALSE(other.IsActive());
  EXPECT_TRUE(events.empty());  // cleared before its own removal: silent
  Frame(0.25f);
  EXPECT_EQ(y, 0.f);
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAndShowsItAtOnce) {
  float x = 9.f;
  Tween tween = MoveLinear(x, 2.f, 1.f).From(0.f);
  EXPECT_EQ(x, 0.f);
  // From 0 to 2, not from the 9 that x held before.
  Frame(0.5f);
  EXPECT_EQ(x, 1.f);
  tween.From(glm::vec3(1.f));  // not the tween's type: ignored
  Frame(0.25f);
  // The refused vec3 left the start at 0, so three quarters of the way is 1.5.
  EXPECT_EQ(x, 1.5f);
}

TEST_F(TweenTest, VectorsColoursAndRotations) {
  glm::vec2 v2(0.f);
  glm::vec3 v3(1.f, 2.f, 3.f);
  glm::vec4 colour(1.f, 1.f, 1.f, 0.f);
  glm::quat rotation(1.f, 0.f, 0.f, 0.f);
  To<glm::vec2>([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2.f, -2.f), 1.f)
      .SetEase(Ease::Linear);
  To([&] { return v3; }, [&](glm::vec3 v) { v3 = v; }, glm::vec3(3.f, 2.f, 1.f), 1.f)  // type from the end
      .SetEase(Ease::Linear);
  To<glm::vec4>([&] { return colour; }, [&](glm::vec4 v) { colour = v; }, glm::vec4(0.f, 0.5f, 1.f, 1.f), 1.f)
      .SetEase(Ease::Linear);
  glm::quat quarterTurn = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));
  To<glm::quat>([&] { return rotation; }, [&](glm::quat q) { rotation = q; }, quarterTurn, 1.f)
      .SetEase(Ease::Linear);
  Frame(0.5f);
  // Each component moves separately, so the 3D vector going from (1, 2, 3) to (3, 2, 1) is at (2,
  // 2, 2) halfway.
  EXPECT_EQ(v2, glm::vec2(1.f, -1.f));
  EXPECT_EQ(v3, glm::vec3(2.f, 2.f, 2.f));
  EXPECT_EQ(colour, glm::vec4(0.5f, 0.75f, 1.f, 0.5f));
  // The rotation advances by angle: half of 90 degrees is 45, about the same axis.
  EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45.f, 1e-3f);
  EXPECT_NEAR(glm::axis(rotation).y, 1.f, 1e-5f);
  Frame(0.5f);
  // Exact equality: the last frame must leave the end value itself, without rounding from the
  // interpolation.
  EXPECT_EQ(rotation, quarterTurn);
}

TEST_F(TweenTest, RotationsTakeTheShortArcAndBlend) {
  // Same orientation written with the opposite sign: no full turn on the way.
  glm::quat rotation = glm::angleAxis(glm::radians(10.f), glm::vec3(0.f, 0.f, 1.f));
  glm::quat end = -glm::angleAxis(glm::radians(30.f), glm::vec3(0.f, 0.f, 1.f));
  To<glm::quat>([&] { return rotation; }, [&](glm::quat q) { rotation = q; }, end, 1.f).SetEase(Ease::Linear);
  Frame(0.5f);
  // Halfway between 10 and 30 degrees. q and -q are the same orientation, so the sign of the end
  // must not send the rotation the long way round.
  EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 20.f, 1e-3f);

  TweenManager::Get().Clear();
  glm::quat turned(1.f, 0.f, 0.f, 0.f);
  auto get = [&] { return turned; };
  auto set = [&](glm::quat q) { turned = q; };
  glm::quat step = glm::angleAxis(glm::radians(30.f), glm::vec3(0.f, 1.f, 0.f));
  By<glm::quat>(get, set, step, 1.f);
  By<glm::quat>(get, set, step, 1.f);
  Frames(4, 0.25f);
  // The two 30 degree steps share one axis, so together they turn 60 degrees. If each tween wrote
  // its own absolute rotation, one would cover the other.
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), 60.f, 1e-2f);
}

}  // namespace
}  // namespace tr
