// How streams, routines and tweens take their places in the engine's frame.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/routine/Routine.h"
#include "platform/rx/FrameSources.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/tween/EngineTweens.h"

namespace {

// Shared by the component, the routine and the callbacks, which all append to it, so a test has to
// clear it before it measures.
std::vector<std::string> order;

struct Phases : tr::Component {
  void OnUpdate() override { order.push_back("update"); }
  void OnLateUpdate() override { order.push_back("late"); }
};

tr::Routine EachFrame() {
  for (;;) {
    // Waiting comes before recording, so a line stands for one resumption and the start itself
    // writes none.
    co_await tr::NextFrame{};
    order.push_back("routine");
  }
}

TEST(FramePhases, OneFrameRunsEachPhaseInItsPlace) {
  tr::Engine engine;
  order.clear();
  auto* c = tr::CreateObject("o")->AddComponent<Phases>();
  c->StartRoutine(EachFrame());
  tr::rx::EveryUpdate().Subscribe([] { order.push_back("timers"); }).AddTo(c);
  tr::rx::EveryAfterUpdate().Subscribe([] { order.push_back("after"); }).AddTo(c);
  float v = 0.f;
  // Ten seconds are far longer than the two frames, so the tween is still running when the order
  // is measured.
  tr::tweens::Float(
      *c, [&] { return v; }, [&](float x) { v = x; }, 1.f, 10.f)
      .OnUpdate([] { order.push_back("tween"); });
  engine.Step();  // the first frame starts the component; measure the second
  order.clear();
  engine.Step();
  // Timers, routines and tweens run between OnUpdate and OnLateUpdate, so OnLateUpdate sees the
  // values they set.
  EXPECT_EQ(order, (std::vector<std::string>{"update", "timers", "routine", "tween", "late", "after"}));
}

TEST(FramePhases, StreamsAndTweensEndWithTheirOwner) {
  tr::Engine engine;
  tr::Object* o = tr::CreateObject("o");
  auto* c = o->AddComponent<Phases>();
  tr::rx::ReactiveValue<int> value{0};
  int seen = 0;
  // Subscribing delivers the current value at once, which is the single call counted at the end.
  auto sub = value.Subscribe([&](int) { ++seen; });
  sub.AddTo(c);
  tr::Object* mover = tr::CreateObject("mover");
  auto tween = tr::tweens::LocalMove(mover->transform(), {10, 0, 0}, 1.f);
  engine.StepFrames(3);
  const glm::vec3 before = mover->transform().localPosition();
  EXPECT_GT(before.x, 0.f);

  tr::Destroy(o);
  tr::Destroy(mover);
  // Both destroys take effect at the end of this frame, so the value assigned next finds no
  // subscriber.
  engine.Step();
  value = 5;
  EXPECT_EQ(seen, 1) << "only the current value on subscribe; disposed with its component";
  EXPECT_TRUE(sub.IsDisposed());
  engine.StepFrames(3);  // the tween's target is gone: it stops without touching it
  EXPECT_FALSE(tween.IsActive());
}

TEST(FramePhases, TimeScaleZeroStopsScaledTimeOnly) {
  tr::Engine engine;
  tr::Object* o = tr::CreateObject("o");
  int scaledTicks = 0, realTicks = 0;
  auto a = tr::rx::Interval(0.1).Subscribe([&] { ++scaledTicks; });
  auto b = tr::rx::Interval(0.1, tr::rx::Clock::REAL).Subscribe([&] { ++realTicks; });
  tr::tweens::LocalMove(o->transform(), {1, 0, 0}, 1.f);
  tr::Time::SetTimeScale(0.f);
  engine.StepFrames(60);
  EXPECT_EQ(scaledTicks, 0);
  // A second holds ten intervals of 0.1 s, but 0.1 has no exact binary form, so the last tick may
  // fall just outside the 60 frames.
  EXPECT_GE(realTicks, 9);
  EXPECT_EQ(o->transform().localPosition().x, 0.f);
  tr::Time::SetTimeScale(1.f);
  engine.StepFrames(60);
  EXPECT_GE(scaledTicks, 9);
  // The stopped frames did not count towards the tween, which covers its whole distance in the
  // second 60.
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, 1.f);
  // These subscriptions have no owner to end them and write to local counters, so they are ended
  // by hand.
  a.Dispose();
  b.Dispose();
}

}  // namespace
