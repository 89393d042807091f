/*
 * Plays sequences frame by frame and checks when their tweens, intervals and callbacks run. A test
 * builds a timeline, moves it on through the manager with Frame or Frames, then compares the
 * animated floats and the order of the logged callbacks. Frame lengths are mostly binary fractions
 * such as 0.0625 and 0.25, so elapsed times add up exactly and many values can be compared with
 * EXPECT_EQ. Getters, setters and callbacks hold references to locals of the test, so those locals
 * must outlive each update that plays the sequence.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace tr {
namespace {

using SequenceTest = TweenFixture;

// The screen blink of a mode change: fade in, peak step, short wait, fade out, end step.
struct Blink {
  float alpha = 0.f;
  std::vector<std::string> log;
  Sequence sequence;

  // With the defaults the first fade covers 0 to 0.25 s, "peak" falls at 0.25, the wait lasts
  // until 0.375, the second fade until 0.625, and "end" falls there too. The lambdas capture this,
  // so a Blink must stay where it was built: a copy's callbacks would still write to the original.
  explicit Blink(float fade = 0.25f, float wait = 0.125f) {
    sequence = CreateSequence()
                   .Append(Fade(1.f, fade))
                   .AppendCallback([this] { log.push_back("peak " + std::to_string(alpha)); })
                   .AppendInterval(wait)
                   .Append(Fade(0.f, fade))
                   .AppendCallback([this] { log.push_back("end " + std::to_string(alpha)); })
                   .OnComplete([this] { log.push_back("complete"); });
  }
  Tween Fade(float to, float seconds) {
    return To<float>([this] { return alpha; }, [this](float a) { alpha = a; }, to, seconds)
        .SetEase(Ease::Linear);
  }
};

TEST_F(SequenceTest, IntervalsAndCallbacksRunInTimelineOrder) {
  Blink blink;
  // 0.25 + 0.125 + 0.25; the callbacks add no length.
  EXPECT_FLOAT_EQ(blink.sequence.Duration(), 0.625f);
  Frames(2, 0.0625f);
  EXPECT_EQ(blink.alpha, 0.5f);
  Frames(2, 0.0625f);
  // The callback formats alpha when it fires, so this also proves that the fade had written its
  // end value before the peak step ran.
  EXPECT_EQ(blink.log, std::vector<std::string>{"peak 1.000000"});
  Frames(2, 0.0625f);  // waiting
  EXPECT_EQ(blink.alpha, 1.f);
  Frames(2, 0.0625f);  // the second fade started from the value the first one left
  EXPECT_EQ(blink.alpha, 0.5f);
  EXPECT_TRUE(blink.sequence.IsPlaying());
  // Ten frames of 0.0625 s make 0.625 s, so the end of the fade, the end step and the completion
  // all fall into this last frame, in that order.
  Frames(2, 0.0625f);
  EXPECT_EQ(blink.log, (std::vector<std::string>{"peak 1.000000", "end 0.000000", "complete"}));
  EXPECT_FALSE(blink.sequence.IsActive());
}

TEST_F(SequenceTest, OneLongFrameFiresEveryCallbackAfterTheTweensBeforeIt) {
  Blink blink;
  // One update passes the whole timeline. Each tween must still write its end before the callback
  // behind it, otherwise the logged alphas would differ.
  Frame(5.f);
  EXPECT_EQ(blink.log, (std::vector<std::string>{"peak 1.000000", "end 0.000000", "complete"}));
  EXPECT_EQ(blink.alpha, 0.f);
}

TEST_F(SequenceTest, CallbacksAtTheSameTimeFireInInsertionOrder) {
  // Time decides first and insertion order only breaks ties: "zero" is added last but fires first.
  // The sequence is 0.5 s long when "d" is appended, so "d" shares that time with "b" and "c" and
  // comes after them.
  Sequence sequence = CreateSequence()
                          .InsertCallback(0.5f, Note("b"))
                          .InsertCallback(0.25f, Note("a"))
                          .InsertCallback(0.5f, Note("c"))
                          .AppendCallback(Note("d"))
                          .InsertCallback(0.f, Note("zero"));
  Frame(0.25f);
  // A callback at time 0 is not skipped: the first frame covers both 0 and 0.25.
  EXPECT_EQ(events, (std::vector<std::string>{"zero", "a"}));
  Frame(0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"zero", "a", "b", "c", "d"}));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, JoinInsertAndPrependPlaceTweensOnTheTimeline) {
  float x = 0.f, y = 0.f, z = 0.f;
  // Before the last call x and y run from 0 to 1 s and z from 0.5 to 1 s. PrependInterval moves
  // them all by 0.5 s, so x and y run from 0.5 to 1.5 and z from 1 to 1.5.
  Sequence sequence = CreateSequence()
                          .Append(MoveLinear(x, 1.f, 1.f))
                          .Join(MoveLinear(y, 2.f, 1.f))
                          .Insert(0.5f, MoveLinear(z, 1.f, 0.5f))
                          .PrependInterval(0.5f);
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
  Frame(0.5f);
  EXPECT_EQ(x, 0.f);
  // The timeline is now at 1.25 s: x and y are 0.75 s into their second, which gives y = 2 * 0.75,
  // and z is 0.25 s into its half second.
  Frame(0.75f);
  EXPECT_EQ(x, 0.75f);
  EXPECT_EQ(y, 1.5f);
  EXPECT_EQ(z, 0.5f);
  Frame(0.25f);
  EXPECT_EQ(x, 1.f);
  EXPECT_EQ(z, 1.f);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, NestedTweensAreDrivenOnlyByTheirSequence) {
  float x = 0.f;
  Tween nested = MoveLinear(x, 1.f, 1.f).OnComplete(Note("nested complete"));
  Sequence sequence = CreateSequence().AppendInterval(0.5f).Append(nested);
  Frame(0.25f);
  EXPECT_EQ(x, 0.f);  // not moving on its own clock
  // Once a tween belongs to a sequence, these calls on its own handle change nothing: it stays
  // active, x does not jump, and it later plays at its normal place.
  nested.Kill();
  nested.Pause();
  nested.Complete();
  EXPECT_TRUE(nested.IsActive());
  EXPECT_EQ(x, 0.f);
  // At 0.75 s the nested tween is 0.25 s past its start at 0.5.
  Frame(0.5f);
  EXPECT_EQ(x, 0.25f);
  Frame(1.f);
  EXPECT_EQ(events, std::vector<std::string>{"nested complete"});
  EXPECT_FALSE(nested.IsActive());
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, ZeroDurationTweenWaitsForItsPlaceInTheSequence) {
  float x = 0.f;
  // Made on its own, a zero-duration tween writes before any frame. Appended, it must hold that
  // write back until the sequence reaches 0.5 s.
  Sequence sequence = CreateSequence().AppendInterval(0.5f).Append(Move(x, 3.f, 0.f));
  EXPECT_EQ(x, 0.f);
  Frame(0.25f);
  EXPECT_EQ(x, 0.f);
  Frame(0.25f);
  EXPECT_EQ(x, 3.f);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRewindAndReplayCallbacks) {
  float x = 0.f;
  int peaks = 0;
  Sequence sequence = CreateSequence()
                          .Append(MoveLinear(x, 1.f, 0.5f))
                          .AppendCallback([&] { ++peaks; })
                          .Append(MoveLinear(x, 2.f, 0.5f))
                          .SetLoops(2)
                          .OnStepComplete(Note("loop"));
  // The 0.25 s left after the first loop is half of the first tween, so x is back at 0.5, and the
  // second loop's callback at 0.5 s has not been reached.
  Frame(1.25f);  // the whole first loop, then a quarter into the second
  EXPECT_EQ(peaks, 1);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(events, std::vector<std::string>{"loop"});
  Frame(0.25f);
  EXPECT_EQ(peaks, 2);
  // 0.75 s into the second loop, halfway through the second tween: 1 + (2 - 1) * 0.5.
  Frame(0.25f);
  EXPECT_EQ(x, 1.5f);  // the second tween kept the start it read in the first loop
  Frame(0.25f);
  EXPECT_EQ(x, 2.f);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayBackwardsAndFireCallbacksOncePerPass) {
  float x = 0.f;
  Sequence sequence = CreateSequence()
                          .Append(MoveLinear(x, 1.f, 1.f))
                          .InsertCallback(0.5f, Note("middle"))
                          .AppendCallback(Note("turn"))
                          .SetLoops(2, LoopType::Yoyo);
  Frame(1.f);
  EXPECT_EQ(events, (std::vector<std::string>{"middle", "turn"}));
  Frame(0.25f);
  EXPECT_EQ(x, 0.75f);
  Frame(0.75f);
  EXPECT_EQ(x, 0.f);
  // The backward pass crosses "middle" again and fires it a second time. "turn" lies exactly where
  // the direction changes and fires once, although both passes touch that point.
  EXPECT_EQ(events, (std::vector<std::string>{"middle", "turn", "middle"}));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, KillFromItsOwnCallbackStopsEverythingAfterIt) {
  Blink blink;
  // 0.3 s lies inside the wait, between the peak at 0.25 and the second fade at 0.375. The frame
  // has time left for the rest, yet alpha stays at 1 and neither "end" nor "complete" is logged.
  blink.sequence.InsertCallback(0.3f, [&] { blink.sequence.Kill(); }).OnKill([&] {
    blink.log.push_back("kill");
  });
  Frame(5.f);
  EXPECT_EQ(blink.log, (std::vector<std::string>{"peak 1.000000", "kill"}));
  EXPECT_EQ(blink.alpha, 1.f);
  EXPECT_FALSE(blink.sequence.IsActive());
}

TEST_F(SequenceTest, CompletePlaysTheRestInOrder) {
  Blink before;
  before.sequence.Complete();  // not started yet
  EXPECT_EQ(before.log, (std::vector<std::string>{"peak 1.000000", "end 0.000000", "complete"}));
  EXPECT_FALSE(before.sequence.IsActive());

  // Asked from one of its own callbacks: that callback returns first, then the rest plays.
  Blink inside;
  // Placed at the same time as the peak step but added later, so it runs right after "peak".
  inside.sequence.InsertCallback(0.25f, [&] {
    inside.sequence.Complete();
    inside.log.push_back("asked");
  });
  Frame(0.125f);
  EXPECT_EQ(inside.alpha, 0.5f);
  Frame(0.125f);
  EXPECT_EQ(inside.log, (std::vector<std::string>{"peak 1.000000", "asked", "end 0.000000", "complete"}));
  EXPECT_EQ(inside.alpha, 0.f);
  // Completing a finished sequence again fires nothing, so the log keeps its four entries.
  inside.sequence.Complete();
  EXPECT_EQ(inside.log.size(), 4u);
}

TEST_F(SequenceTest, ASequenceIsFixedOnceItPlays) {
  float x = 0.f;
  Sequence sequence = CreateSequence().Append(MoveLinear(x, 1.f, 1.f));
  sequence.Append(sequence);  // into itself: refused
  Frame(0.25f);
  // The refused tween stays with the manager and plays on its own clock, so its 0.25 s are over
  // well within the four frames below.
  Tween late = MoveLinear(x, 5.f, 0.25f);
  sequence.Append(late).AppendCallback(Note("late"));  // after it started: refused
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.f);
  Frames(4, 0.25f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_FALSE(late.IsActive());  // it ran on its own
}

TEST_F(SequenceTest, SequencesNest) {
  float x = 0.f;
  Sequence inner = CreateSequence().Append(MoveLinear(x, 1.f, 0.5f)).AppendCallback(Note("inner"));
  Sequence outer = CreateSequence().AppendInterval(0.25f).Append(inner).AppendCallback(Note("outer"));
  inner.Append(outer);  // would hold itself: refused
  // The inner sequence starts at 0.25 s, so it is now halfway through its 0.5 s tween.
  Frame(0.5f);
  EXPECT_EQ(x, 0.5f);
  Frame(0.25f);
  // Both callbacks fall at 0.75 s. The inner one belongs to the sequence appended first, so it
  // comes first.
  EXPECT_EQ(events, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, DeadTargetsStopSilently) {
  // A nested tween whose target is gone stops; the rest of the sequence goes on.
  auto copyToken = std::make_shared<LifeToken>();
  float copy = 1.f;
  float row = 0.f;
  Sequence handOver = CreateSequence()
                          .Append(MoveLinear(copy, 0.f, 0.5f).SetTarget(copyToken))
                          .Append(MoveLinear(row, 1.f, 0.5f))
                          .AppendCallback(Note("handed over"));
  Frame(0.25f);
  copyToken->alive = false;
  Frames(3, 0.25f);
  EXPECT_EQ(copy, 0.5f);
  EXPECT_EQ(row, 1.f);
  EXPECT_EQ(events, std::vector<std::string>{"handed over"});
  EXPECT_FALSE(handOver.IsActive());

  // The sequence's own target gone: nothing of it runs any more.
  events.clear();
  auto owner = std::make_shared<LifeToken>();
  float x = 0.f;
  Sequence sequence = CreateSequence()
                          .Append(MoveLinear(x, 1.f, 0.5f))
                          .AppendCallback(Note("callback"))
                          .SetTarget(owner)
                          .OnComplete(Note("complete"))
                          .OnKill(Note("kill"));
  Frame(0.25f);
  // This differs from Kill: with the target gone not even OnKill is called, and x stays where the
  // last frame left it.
  owner->alive = false;
  Frame(1.f);
  EXPECT_EQ(x, 0.5f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, RealTimeSequenceRunsWhileTheTimeScaleIsZero) {
  Blink blink;
  blink.sequence.SetUpdate(true);
  Blink scaled;
  // The first argument is the scaled time and the second the real time. Ten steps of 0.0625 s are
  // exactly one Blink, while the sequence on scaled time gets nothing.
  for (int i = 0; i < 10; ++i) TweenManager::Get().Update(0.f, 0.0625f);
  EXPECT_EQ(blink.log, (std::vector<std::string>{"peak 1.000000", "end 0.000000", "complete"}));
  EXPECT_TRUE(scaled.log.empty());
  EXPECT_EQ(scaled.alpha, 0.f);
}

}  // namespace
}  // namespace tr
