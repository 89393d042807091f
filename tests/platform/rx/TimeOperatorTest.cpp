/*
 * Runs the time-based operators on a simulated clock and checks the frame on which each value
 * comes out. Values are mostly pushed in a frame's update step, after time has advanced and before
 * the scheduler's two phases run, so a push in frame f carries the time of frame f. Time and the
 * frame scheduler are global state that RxFixture resets around each test. The later tests also
 * check that ended chains leave nothing pending in the scheduler.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "RxFixture.h"
#include "platform/rx/FrameSources.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/Subject.h"
#include "platform/rx/SubscriptionBag.h"

namespace tr::rx {
namespace {

using test::FRAME;
using Emission = std::pair<std::int64_t, int>;  // (frame, value)

struct TimedCase {
  std::string name;
  std::function<Observable<int>(const Observable<int>&)> build;
  std::map<int, std::vector<int>> pushes;  // values sent in the update step of a frame
  // Frames count from 1, and values due on the same frame are listed in the order they were
  // pushed.
  std::vector<Emission> expected;
  // At 0 scaled time stands still while real time goes on, which tells the two clocks apart.
  float timeScale = 1.f;
  // Long enough for the latest emission expected in the table, on frame 12, with two frames to
  // spare for a stray one to show up.
  int frames = 14;
};

// RxFixture is already a GoogleTest test class, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class TimedOperators : public test::RxFixture, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedOperators, EmitOnTheDocumentedFrames) {
  const TimedCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  Subject<int> subject;
  std::vector<Emission> seen;
  // Subscribing happens at time 0, before the first frame, so the grid of Sample counts from
  // there: a tick due at 0.4 falls between frame 6 (0.375) and frame 7 (0.4375) and is sent on
  // frame 7.
  c.build(subject).Subscribe([&](int v) { seen.emplace_back(Time::frameCount(), v); });
  for (int f = 1; f <= c.frames; ++f) {
    // A value due exactly at a frame's time goes out on that frame. With Delay(0.125), the 1
    // pushed in frame 1 at 0.0625 is due at 0.1875, which is frame 3.
    Frame(FRAME, [&] {
      auto it = c.pushes.find(f);
      if (it != c.pushes.end())
        for (int v : it->second) subject.OnNext(v);
    });
  }
  EXPECT_EQ(seen, c.expected);
}

// Frame f runs at scaled time f / 16 s.
const TimedCase TIMED_CASES[] = {
    // 2 at 0.125 replaces 1; it is due at 0.325 (frame 6). 3 at 0.5 is due at 0.7 (frame 12).
    {"ThrottleSendsTheLatestAfterQuiet",
     [](auto& o) { return o.Throttle(0.2); },
     {{1, {1}}, {2, {2}}, {8, {3}}},
     {{6, 2}, {12, 3}}},
    {"ThrottleKeepsWaitingWhileValuesArrive",
     [](auto& o) { return o.Throttle(0.1); },
     {{1, {1}}, {2, {2}}, {3, {3}}, {4, {4}}},
     {{6, 4}}},
    {"ThrottleOnRealTimeRunsAtScaleZero",
     [](auto& o) { return o.Throttle(0.2, Clock::REAL); },
     {{1, {1}}},
     {{5, 1}},
     0.f},
    {"ThrottleOnScaledTimeStopsAtScaleZero", [](auto& o) { return o.Throttle(0.2); }, {{1, {1}}}, {}, 0.f},
    // 1 opens a window to 0.2625: 2 and 3 fall inside, 4 at 0.3125 passes.
    {"ThrottleFirstDropsInsideTheWindow",
     [](auto& o) { return o.ThrottleFirst(0.2); },
     {{1, {1}}, {2, {2}}, {4, {3}}, {5, {4}}},
     {{1, 1}, {5, 4}}},
    {"ThrottleFirstWindowEndsOnItsDueFrame",
     [](auto& o) { return o.ThrottleFirst(0.25); },
     {{1, {1, 2}}, {5, {3}}},
     {{1, 1}, {5, 3}}},
    // Ticks at 0.25, 0.5, 0.75 (frames 4, 8, 12): each sends what arrived since the previous one.
    {"SampleSendsTheLatestOfEachInterval",
     [](auto& o) { return o.Sample(0.25); },
     {{1, {1}}, {2, {2}}, {6, {3}}},
     {{4, 2}, {8, 3}}},
    // Ticks due at 0.2, 0.4, 0.6 (frames 4, 7, 10) on the sampler's own grid.
    {"SampleKeepsItsOwnGrid",
     [](auto& o) { return o.Sample(0.2); },
     {{1, {1}}, {5, {2}}, {8, {3}}},
     {{4, 1}, {7, 2}, {10, 3}}},
    {"DelayKeepsOrderAndSpacing",
     [](auto& o) { return o.Delay(0.125); },
     {{1, {1}}, {2, {2, 3}}},
     {{3, 1}, {4, 2}, {4, 3}}},
    {"DelayFrameOne",
     [](auto& o) { return o.DelayFrame(1); },
     {{3, {1, 2}}, {4, {3}}},
     {{4, 1}, {4, 2}, {5, 3}}},
    {"DelayFrameThree", [](auto& o) { return o.DelayFrame(3); }, {{2, {1}}, {3, {2}}}, {{5, 1}, {6, 2}}},
    {"DelayFrameZeroPassesThrough", [](auto& o) { return o.DelayFrame(0); }, {{2, {1}}}, {{2, 1}}},
};
INSTANTIATE_TEST_SUITE_P(Rx, TimedOperators, ::testing::ValuesIn(TIMED_CASES),
                         [](const auto& info) { return info.param.name; });

class TimeOperatorTest : public test::RxFixture {};

TEST_F(TimeOperatorTest, DelayFrameReEmitsInItsOwnPhase) {
  std::vector<std::string> log;
  // This hook runs between the two phases, so entries before a frame's bar come from the timer
  // phase and those after it from the after-update phase.
  afterTimerPhase = [&] { log.push_back("|" + std::to_string(Time::frameCount())); };
  Subject<int> subject;
  subject.DelayFrame(1).Subscribe([&](int v) { log.push_back("U" + std::to_string(v)); });
  subject.DelayFrame(1, FramePhase::AFTER_UPDATE).Subscribe([&](int v) {
    log.push_back("A" + std::to_string(v));
  });
  // The 7 is pushed in frame 1 and is due for both chains in frame 2. There the default phase logs
  // U7 before the bar and the after-update chain logs A7 behind it.
  Frame(FRAME, [&] { subject.OnNext(7); });
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"|1", "U7", "|2", "A7"}));
}

TEST_F(TimeOperatorTest, DelayFrameOfAValueHandlesItsCurrentValueOneFrameLater) {
  ReactiveValue<bool> aiming(false);
  std::vector<std::pair<std::int64_t, bool>> seen;
  // The current false enters the operator during Subscribe but is held back, so seen is still
  // empty afterwards. It comes out on frame 1, and the true written during that frame follows on
  // frame 2.
  aiming.DelayFrame(1).Subscribe([&](bool v) { seen.emplace_back(Time::frameCount(), v); });
  EXPECT_TRUE(seen.empty());
  Frame(FRAME, [&] { aiming = true; });
  Frame();
  EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, bool>>{{1, false}, {2, true}}));
}

TEST_F(TimeOperatorTest, CompletionSendsAPendingThrottledValue) {
  Subject<int> subject;
  std::vector<int> seen;
  int completions = 0;
  subject.Throttle(1.0).Subscribe([&](int v) { seen.push_back(v); }, [&] { ++completions; });
  subject.OnNext(4);
  // No time has passed, so 4 is still waiting for its quiet second. Completion has to send it
  // first and then report the end.
  subject.OnCompleted();
  EXPECT_EQ(seen, (std::vector<int>{4}));
  EXPECT_EQ(completions, 1);
  // Twenty frames are 1.25 s, past the moment at which 4 would have been due, so a timer left
  // behind would send it twice.
  Frames(20);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(FrameScheduler::Get().PendingCount(), 0u);
}

TEST_F(TimeOperatorTest, DelayedCompletionWaitsForTheDelayedValues) {
  Subject<int> subject;
  std::vector<int> seen;
  bool completed = false;
  // The check inside the completion handler proves the order: the value must have arrived by the
  // time completion is reported.
  subject.Delay(0.125).Subscribe([&](int v) { seen.push_back(v); },
                                 [&] {
                                   EXPECT_EQ(seen.size(), 1u);
                                   completed = true;
                                 });
  subject.OnNext(1);
  subject.OnCompleted();
  EXPECT_FALSE(completed);
  // Value and completion were both sent at time 0, and two frames bring the clock to exactly 0.125
  // s, when the delay is over.
  Frames(2);
  EXPECT_TRUE(completed);
}

TEST_F(TimeOperatorTest, DisposedWhileWaitingSendsNothing) {
  Subject<int> subject;
  int calls = 0;
  SubscriptionBag bag;
  subject.Throttle(0.1).Subscribe([&] { ++calls; }).AddTo(bag);
  subject.Delay(0.1).Subscribe([&] { ++calls; }).AddTo(bag);
  subject.DelayFrame(2).Subscribe([&] { ++calls; }).AddTo(bag);
  subject.Sample(0.1).Subscribe([&] { ++calls; }).AddTo(bag);
  subject.OnNext(1);
  // One frame reaches 0.0625 s, short of the 0.1 s due times and of the second frame, so all four
  // chains still have work waiting when the bag is cleared.
  Frame();
  bag.Clear();
  Frames(10);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(subject.HasObservers());
  // Disposing must also take back what was scheduled, including the repeating tick of Sample, and
  // not merely silence the handlers.
  EXPECT_EQ(FrameScheduler::Get().PendingCount(), 0u);
}

TEST_F(TimeOperatorTest, BurstOfTicksDelayedAndCutByACondition) {
  // A burst: one tick at once, then every 0.125 s, each delayed 0.0625 s, for as long as the
  // trigger stays pulled, and at most three ticks.
  ReactiveValue<float> triggerPush(1.f);
  std::vector<std::int64_t> shots;
  // Ticks fall at 0, 0.125 and 0.25 s, and the delay moves them to 0.0625, 0.1875 and 0.3125 s,
  // which are frames 1, 3 and 5. Take(3) then ends the chain, so it adds nothing to the second
  // burst.
  Timer(0.0, 0.125)
      .Delay(0.0625)
      .TakeWhile([&](std::int64_t) { return triggerPush.Value() == 1.f; })
      .Take(3)
      .Subscribe([&](std::int64_t) { shots.push_back(Time::frameCount()); });
  Frames(10);
  EXPECT_EQ(shots, (std::vector<std::int64_t>{1, 3, 5}));
  shots.clear();
  // This burst starts at frame 10, so its delayed ticks land on frames 11, 13 and 15.
  Timer(0.0, 0.125)
      .Delay(0.0625)
      .TakeWhile([&](std::int64_t) { return triggerPush.Value() == 1.f; })
      .Subscribe([&](std::int64_t) {
        shots.push_back(Time::frameCount());
        // The condition is tested after the delay, when a tick comes out. Lowering the trigger on
        // frame 13 therefore stops the tick of frame 15, and two shots remain.
        if (shots.size() == 2) triggerPush = 0.5f;
      });
  Frames(10);
  EXPECT_EQ(shots, (std::vector<std::int64_t>{11, 13}));
}

}  // namespace
}  // namespace tr::rx
