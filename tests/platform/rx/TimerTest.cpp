/*
 * Checks on which frames the timers and per-frame sources tick, in what order, and how their
 * subscriptions end. The tests advance time step by step through the fixture's Frame and Frames,
 * while callbacks write frame numbers or labels into locals that are compared afterwards. Single
 * schedules sit in a table run by one parameterised test; long-run rates, pausing, disposal and
 * phase order have tests of their own. A delay counts from the moment of subscribing, so the order
 * of Subscribe and Frames calls matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "RxFixture.h"
#include "platform/rx/FrameSources.h"
#include "platform/rx/Subject.h"
#include "platform/rx/SubscriptionBag.h"

namespace tr::rx {
namespace {

using test::FRAME;

struct TimerCase {
  std::string name;
  std::function<Observable<std::int64_t>()> make;
  std::vector<std::int64_t> tickFrames;  // frame count at each tick; 0 = during Subscribe
  double dt = FRAME;
  float timeScale = 1.f;
  int subscribeAfter = 0;  // frames run before subscribing
  int frames = 13;
};

class Timers : public test::RxFixture, public ::testing::WithParamInterface<TimerCase> {};

// The frame list is compared whole with the table row, so a missing or extra tick fails too; the
// tick values must count 0, 1, 2 and so on.
TEST_P(Timers, TickOnTheDocumentedFrames) {
  const TimerCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  Frames(c.subscribeAfter, c.dt);
  std::vector<std::int64_t> frames;
  std::vector<std::int64_t> ticks;
  c.make().Subscribe([&](std::int64_t tick) {
    frames.push_back(Time::frameCount());
    ticks.push_back(tick);
  });
  Frames(c.frames, c.dt);
  EXPECT_EQ(frames, c.tickFrames);
  for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], static_cast<std::int64_t>(i));
}

// The default step is 1/16 s, which a double holds exactly, so a due time of 0.25 lands on frame 4
// with no rounding. Timer(0.3, 0.125) is due at 0.3, 0.425, 0.55, 0.675 and 0.8, and the first
// frames at or past those times are 5, 7, 9, 11 and 13. Trailing values in a row are positional:
// dt, timeScale, subscribeAfter, frames.
const TimerCase TIMER_CASES[] = {
    {"ZeroDueFiresDuringSubscribe", [] { return Timer(0.0); }, {0}},
    {"NegativeDueCountsAsZero", [] { return Timer(-1.0); }, {0}},
    {"DueExactlyOnAFrame", [] { return Timer(0.25); }, {4}},
    {"DueBetweenFramesFiresOnTheNextFrame", [] { return Timer(0.2); }, {4}},
    {"ZeroDueThenPeriod", [] { return Timer(0.0, 0.25); }, {0, 4, 8, 12}},
    // Due at 0.2, 0.4, 0.6, 0.8 on the timer's own grid (frames at 0.25, 0.4375, 0.625, 0.8125),
    // not 0.2 after each late tick (0.45, 0.7: frames 8 and 12).
    {"NextDueOnTheTimersOwnGrid", [] { return Interval(0.2); }, {4, 7, 10, 13}},
    {"FirstDueBetweenFramesStartsTheGrid", [] { return Timer(0.3, 0.125); }, {5, 7, 9, 11, 13}},
    {"BigFrameFiresOneTickPerFrame", [] { return Interval(0.01); }, {1, 2, 3, 4, 5}, FRAME, 1.f, 0, 5},
    {"ZeroPeriodFiresOncePerFrame", [] { return Timer(0.0, 0.0); }, {0, 1, 2, 3}, FRAME, 1.f, 0, 3},
    {"SubscribedLaterCountsFromThen", [] { return Timer(0.25); }, {6}, FRAME, 1.f, 2},
    {"ScaleZeroStopsScaledTimers", [] { return Interval(0.125); }, {}, FRAME, 0.f},
    {"RealTimeRunsAtScaleZero", [] { return Interval(0.25, Clock::REAL); }, {4, 8, 12}, FRAME, 0.f},
    {"HalfScaleTakesTwiceTheFrames", [] { return Timer(0.25); }, {8}, FRAME, 0.5f},
    // Three frames of float(0.03) fall a hair short of 0.09; that must not cost a frame.
    {"FloatDeltasDoNotDelayATick", [] { return Timer(0.09); }, {3}, 0.03},
    {"FrameTimer", [] { return TimerFrame(3); }, {3}},
    {"FrameTimerOfZeroFiresDuringSubscribe", [] { return TimerFrame(0); }, {0}},
    {"FrameInterval", [] { return IntervalFrame(4); }, {4, 8, 12}},
};
INSTANTIATE_TEST_SUITE_P(Rx, Timers, ::testing::ValuesIn(TIMER_CASES),
                         [](const auto& info) { return info.param.name; });

class TimerTest : public test::RxFixture {};

// A held automatic weapon over a long burst: the rate is the period's when the frame is shorter
// than the period, whether or not the period divides the frame time, and one a frame otherwise.
TEST_F(TimerTest, LongBurstKeepsItsRateAtEveryFrameRate) {
  constexpr double BURST = 60.0;
  for (const int fps : {30, 60, 144}) {
    for (const double period : {0.1, 0.09, 0.075, 0.067, 0.06, 0.07, 1.0 / 60.0, 0.01}) {
      SCOPED_TRACE("fps " + std::to_string(fps) + ", period " + std::to_string(period));
      // GoogleTest calls SetUp once per test, so it is called again here, and wall is zeroed, to
      // start the next pair of frame rate and period afresh.
      SetUp();
      wall = 0.0;
      // Frame deltas as the engine gets them: floats.
      const double dt = static_cast<double>(static_cast<float>(1.0 / fps));
      int ticks = 0;
      std::int64_t lastFrame = -1;
      bool twiceInAFrame = false;
      SubscriptionBag bag;
      Timer(0.0, period)
          .Subscribe([&] {
            twiceInAFrame = twiceInAFrame || Time::frameCount() == lastFrame;
            lastFrame = Time::frameCount();
            ++ticks;
          })
          .AddTo(bag);
      const int frames = static_cast<int>(BURST * fps);
      Frames(frames, dt);
      const double elapsed = frames * dt;
      EXPECT_FALSE(twiceInAFrame);
      // At 30 fps a period of 0.1 gives 1 + 600 ticks over 1800 frames, with one either way for
      // rounding at the end of the run. At 60 fps a period of 1/60 takes the other branch, because
      // the float nearest to 1/60 is slightly larger than the double.
      if (period >= dt) {
        EXPECT_NEAR(ticks, 1 + static_cast<int>(elapsed / period), 1);
      } else {
        EXPECT_EQ(ticks, frames + 1) << "one a frame, and the tick inside Subscribe";
      }
      bag.Clear();
    }
  }
}

// A period shorter than the frame does not run up a debt that a later run of short frames pays
// back in a burst above the period's rate.
TEST_F(TimerTest, SlowFramesDoNotStoreTicksForLater) {
  int ticks = 0;
  Interval(0.05).Subscribe([&] { ++ticks; });
  Frames(20, 0.25);  // 5 s at 4 fps: 20 ticks where the period would ask for 100
  EXPECT_EQ(ticks, 20);
  ticks = 0;
  Frames(100, 0.01);  // 1 s at 100 fps
  EXPECT_NEAR(ticks, 20, 1);
}

// The 0.1 s timer is due between frames 1 and 2, so two frames are enough. The empty queue at the
// end shows that a finished timer leaves no entry behind.
TEST_F(TimerTest, OneShotTimerEndsItsSubscriptionAfterTheTick) {
  int completions = 0;
  Subscription now = Timer(0.0).Subscribe([] {}, [&] { ++completions; });
  EXPECT_TRUE(now.IsDisposed()) << "a zero timer fires and completes inside Subscribe";
  Subscription later = Timer(0.1).Subscribe([] {}, [&] { ++completions; });
  Frames(2);
  EXPECT_TRUE(later.IsDisposed());
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(FrameScheduler::Get().PendingCount(), 0u);
}

TEST_F(TimerTest, ScaledTimerPausesAtScaleZeroAndResumes) {
  std::vector<std::int64_t> frames;
  Interval(0.25).Subscribe([&] { frames.push_back(Time::frameCount()); });
  Frames(2);
  Time::SetTimeScale(0.f);
  // The frame count goes on while scaled time stands still: 2 + 10 + 2 = 14, and just the 4 frames
  // at scale 1 add up to the 0.25 s.
  Frames(10);
  Time::SetTimeScale(1.f);
  Frames(2);  // 0.25 of scaled time reached on frame 14
  EXPECT_EQ(frames, (std::vector<std::int64_t>{14}));
}

TEST_F(TimerTest, TimersDueInTheSameFrameFireInDueOrderThenSubscriptionOrder) {
  std::vector<std::string> order;
  // Frame 3 is at 0.1875 s and frame 4 at 0.25 s, so 0.2 and 0.24 both fall due on frame 4. A
  // later due time is subscribed first, so plain subscription order would give a different result.
  Timer(0.24).Subscribe([&] { order.push_back("late"); });
  Timer(0.2).Subscribe([&] { order.push_back("early"); });
  Timer(0.24).Subscribe([&] { order.push_back("late2"); });
  Frames(4);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "late2"}));
}

TEST_F(TimerTest, DisposingInsideTheTickStopsIt) {
  int ticks = 0;
  Subscription s;
  s = Interval(FRAME).Subscribe([&] {
    if (++ticks == 2) s.Dispose();
  });
  Frames(6);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(FrameScheduler::Get().PendingCount(), 0u);
}

TEST_F(TimerTest, ManyCancelledTimersDoNotDisturbLiveOnes) {
  // Enough cancelled entries to make the queue compact itself while live timers wait in it.
  std::vector<Subscription> cancelled;
  int fired = 0;
  for (int i = 0; i < 300; ++i) {
    cancelled.push_back(Timer(100.0 + i).Subscribe([&] { ++fired; }));
    // One i in three adds a live timer, 100 in total, due at 0.125, 0.1875, 0.25 or 0.3125 s, that
    // is on frames 2 to 5, so the five frames below empty the queue.
    if (i % 3 == 0) Timer(0.125 + 0.0625 * (i % 4)).Subscribe([&] { ++fired; });
  }
  for (auto& s : cancelled) s.Dispose();
  EXPECT_EQ(FrameScheduler::Get().PendingCount(), 100u);
  Frames(5);
  EXPECT_EQ(fired, 100);
  EXPECT_EQ(FrameScheduler::Get().PendingCount(), 0u);
}

TEST_F(TimerTest, ClearEndsEverySubscriptionWithoutCallingIt) {
  Subject<int> subject;
  int calls = 0;
  // The completion callback counts as well, so calls staying at 0 also proves that Clear does not
  // complete the timer.
  Subscription timer = Interval(FRAME).Subscribe([&] { ++calls; }, [&] { ++calls; });
  Subscription sampled = subject.Sample(0.5).Subscribe([&] { ++calls; });
  Subscription frames = EveryUpdate().Subscribe([&] { ++calls; });
  FrameScheduler::Get().Clear();
  EXPECT_TRUE(timer.IsDisposed());
  EXPECT_TRUE(sampled.IsDisposed());
  EXPECT_TRUE(frames.IsDisposed());
  EXPECT_FALSE(subject.HasObservers()) << "the whole chain ends, not only its timer";
  subject.OnNext(1);
  Frames(10);
  EXPECT_EQ(calls, 0);
}

TEST_F(TimerTest, EveryUpdateRunsInTheTimerPhaseAndEveryAfterUpdateAfterIt) {
  std::vector<std::string> log;
  afterTimerPhase = [&] { log.push_back("|"); };
  // The after-update source is subscribed first, so the expected U before A comes from the phases
  // and not from the order of subscribing.
  EveryAfterUpdate().Subscribe([&](std::int64_t f) { log.push_back("A" + std::to_string(f)); });
  EveryUpdate().Subscribe([&](std::int64_t f) { log.push_back("U" + std::to_string(f)); });
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"U1", "|", "A1", "U2", "|", "A2"}));
}

// Subscribes from three places: before the timer phase of frame 1, inside the phase on frame 2
// through First, and after the phase on frame 2. Just the first gets the frame it subscribed on;
// the other two start on frame 3, behind it, in subscription order.
TEST_F(TimerTest, EveryUpdateStartsWithTheNextRunOfItsPhase) {
  std::vector<std::string> log;
  Subscription fromUpdate, fromPhase, fromAfter;
  Frame(FRAME, [&] {
    fromUpdate =
        EveryUpdate().Subscribe([&](std::int64_t f) { log.push_back("update" + std::to_string(f)); });
  });
  EveryUpdate().First().Subscribe([&] {
    fromPhase = EveryUpdate().Subscribe([&](std::int64_t f) { log.push_back("phase" + std::to_string(f)); });
  });
  afterTimerPhase = [&] {
    // The hook runs on frame 3 too. An empty Subscription counts as disposed, so this lets the
    // first run through and stops the next one from subscribing again.
    if (!fromAfter.IsDisposed()) return;
    fromAfter = EveryUpdate().Subscribe([&](std::int64_t f) { log.push_back("after" + std::to_string(f)); });
  };
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"update1", "update2"}));
  log.clear();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"update3", "phase3", "after3"}));
}

}  // namespace
}  // namespace tr::rx
