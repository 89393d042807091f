// Destroying objects and components: when it happens, which hooks run, and what handles read after.
#include <algorithm>

#include "tests/platform/core/TestEngine.h"

namespace tr::test {
namespace {

using DestroyTest = EngineTest;

TEST_F(DestroyTest, DestroyWaitsForTheEndOfTheFrame) {
  Recorder* killer = Rec(Make("Killer"));
  Object* victim = Make("Victim");
  Rec(victim);
  Ref<Object> handle = victim->Self();
  Step();
  // Drops the lines written so far, so that the next Take holds the measured frame alone.
  Take();
  // The killer was made first and updates first, so the victim is already marked when its own turn
  // in the same frame comes.
  killer->action = [&](std::string_view hook) {
    if (hook == "OnUpdate") Destroy(victim);
  };
  Step();
  // The victim still updates and late-updates in the frame it was destroyed in.
  EXPECT_EQ(Take(), (Lines{"Killer.OnUpdate", "Victim.OnUpdate", "Killer.OnLateUpdate", "Victim.OnLateUpdate",
                           "Victim.OnDisable", "Victim.OnDestroy"}));
  EXPECT_FALSE(handle);
  // The action holds the raw victim pointer, which is dead now; another OnUpdate would pass it to
  // Destroy.
  killer->action = nullptr;
  Step();
  EXPECT_EQ(Take(), (Lines{"Killer.OnUpdate", "Killer.OnLateUpdate"}));
}

TEST_F(DestroyTest, DelayedDestroyHappensAtTheEndOfTheFrameTheDelayHasPassed) {
  // Frame n ends at n/16 s, times the scale. A delay of 0.25 is reached exactly on frame 4, while
  // 0.26 has to wait for frame 5 at 0.3125 s. At half scale a frame adds 1/32 s, so 0.25 takes 8
  // frames, and at scale 0 the delay never passes.
  struct Case {
    const char* name;
    float timeScale;
    float delay;
    int frame;  // the frame at whose end it is gone; 0: never within 40 frames
  };
  // 1/16 s frames add up exactly, so the boundary cases are exact.
  const std::vector<Case> cases = {
      {"no delay", 1.f, 0.f, 1},         {"exactly four frames", 1.f, 0.25f, 4},
      {"between frames", 1.f, 0.26f, 5}, {"half time scale", 0.5f, 0.25f, 8},
      {"negative delay", 1.f, -3.f, 1},  {"time stopped", 0.f, 0.25f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Frees the old engine first; assigning the new one directly would have both alive for a
    // moment.
    engine = nullptr;
    engine = std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = 1.0 / 16});
    Time::SetTimeScale(c.timeScale);
    Object* o = Make("A");
    Rec(o);
    Ref<Object> handle = o->Self();
    Destroy(o, c.delay);
    // Stays 0 when the object outlives the loop, which is how the stopped-time case states its
    // expectation.
    int goneAt = 0;
    for (int frame = 1; frame <= 40 && !goneAt; ++frame) {
      Step();
      if (!handle) goneAt = frame;
    }
    EXPECT_EQ(goneAt, c.frame);
  }
}

TEST_F(DestroyTest, SecondDestroyKeepsTheEarlierDueTime) {
  engine = nullptr;
  engine = std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = 1.0 / 16});
  Object* late = Make("Late");
  Object* early = Make("Early");
  // The two objects get the same delays in opposite order. If the last call won, Early would live
  // until frame 8; if the first call won, Late would.
  Destroy(late, 0.5f);
  Destroy(late, 0.125f);
  Destroy(early, 0.125f);
  Destroy(early, 0.5f);
  // The handles are taken before the step because the raw pointers cannot be read once the objects
  // are gone.
  Ref<Object> l = late->Self(), e = early->Self();
  // Two frames of 1/16 s are 0.125 s, exactly the shorter delay.
  Step(2);
  EXPECT_FALSE(l);
  EXPECT_FALSE(e);
}

TEST_F(DestroyTest, DestroyNowDisablesThenDestroysTheWholeTree) {
  Object* p = Make("P");
  Object* c = Make("C", p);
  Object* g = Make("G", c);
  Object* hidden = Make("Hidden", p);  // was active once, so it was created
  Object* never = Make("Never", hidden);
  for (Object* o : {p, c, g, hidden}) Rec(o);
  Recorder* off = Rec(p, "Off");
  // Disabled beforehand, so the destruction gives this component OnDestroy without a second
  // OnDisable.
  off->SetEnabled(false);
  // The OnDisable this causes is dropped by the Take below, so the expected list has only
  // OnDestroy for Hidden.
  hidden->SetActive(false);
  Rec(never);  // its object never was active: no hooks at all
  Ref<Object> handles[] = {p->Self(), c->Self(), g->Self(), hidden->Self(), never->Self()};
  Ref<Component> component = off->Self();
  Ref<Recorder> typed = g->GetComponent<Recorder>()->SelfAs<Recorder>();
  Take();

  DestroyNow(p);
  // The whole tree is disabled before anything in it is destroyed, and in both passes a parent
  // comes before its children. Components on one object follow the order they were added: P, then
  // Off.
  EXPECT_EQ(Take(), (Lines{"P.OnDisable", "C.OnDisable", "G.OnDisable", "P.OnDestroy", "Off.OnDestroy",
                           "C.OnDestroy", "G.OnDestroy", "Hidden.OnDestroy"}));
  for (const auto& h : handles) EXPECT_FALSE(h);
  EXPECT_FALSE(component);
  EXPECT_FALSE(typed);
  EXPECT_TRUE(typed == nullptr);
  // Casting a handle whose target is gone gives an empty handle again.
  EXPECT_TRUE(typed.Cast<Recorder>() == nullptr);
  // The argument includes inactive objects, so nothing is left behind under Hidden either.
  EXPECT_EQ(FindAll<Recorder>(true).size(), 0u);
  EXPECT_EQ(engine->GetActiveScene()->rootCount(), 0);
  // The end of the next frame must not run the hooks of the destroyed tree again.
  Step();
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(DestroyTest, RepeatedAndNestedDestroysAreHarmless) {
  struct Case {
    const char* name;
    // Called with both objects alive. Several cases go on to pass a pointer destroyed earlier in
    // the same frame, and Destroy and DestroyNow have to ignore it.
    std::function<void(Object* parent, Object* child)> destroy;
  };
  const std::vector<Case> cases = {
      {"DestroyNow twice",
       [](Object* p, Object*) {
         DestroyNow(p);
         DestroyNow(p);
       }},
      {"Destroy twice",
       [](Object* p, Object*) {
         Destroy(p);
         Destroy(p);
       }},
      {"parent then child, deferred",
       [](Object* p, Object* c) {
         Destroy(p);
         Destroy(c);
       }},
      {"child then parent, deferred",
       [](Object* p, Object* c) {
         Destroy(c);
         Destroy(p);
       }},
      {"child of a destroyed parent",
       [](Object* p, Object* c) {
         DestroyNow(p);
         DestroyNow(c);
         Destroy(c);
       }},
      {"deferred, then at once",
       [](Object* p, Object*) {
         Destroy(p);
         DestroyNow(p);
       }},
      {"component of a destroyed object",
       [](Object* p, Object* c) {
         // Both components are looked up while the objects are alive; after DestroyNow the parent
         // can no longer be asked.
         Component* pc = p->GetComponent<Recorder>();
         Component* cc = c->GetComponent<Recorder>();
         DestroyNow(p);
         Destroy(pc);
         DestroyNow(cc);
       }},
      {"component twice, then its object",
       [](Object* p, Object*) {
         Component* pc = p->GetComponent<Recorder>();
         Destroy(pc);
         Destroy(pc);
         Destroy(p);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object* parent = Make("P");
    Object* child = Make("C", parent);
    Rec(parent);
    Rec(child);
    Ref<Object> p = parent->Self(), ch = child->Self();
    Take();
    c.destroy(parent, child);
    // The first frame carries out what is due, and the second would show a hook that ran again.
    Step(2);
    Lines hooks = Take();
    EXPECT_FALSE(p);
    EXPECT_FALSE(ch);
    auto count = [&](const std::string& line) { return std::count(hooks.begin(), hooks.end(), line); };
    // Whatever the order of the calls, both objects end up gone and each hook has run exactly
    // once, so a repeated request neither adds a hook nor loses one.
    for (const char* line : {"P.OnDisable", "P.OnDestroy", "C.OnDisable", "C.OnDestroy"})
      EXPECT_EQ(count(line), 1) << line;
  }
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObject) {
  Object* o = Make("A");
  Recorder* first = Rec(o, "First");
  Recorder* second = Rec(o, "Second");
  Ref<Component> f = first->Self();
  Step();
  Take();
  Destroy(first);
  EXPECT_EQ(o->GetComponent<Recorder>(), first);  // still there until the end of the frame
  Step();
  EXPECT_EQ(Take(), (Lines{"First.OnUpdate", "Second.OnUpdate", "First.OnLateUpdate", "Second.OnLateUpdate",
                           "First.OnDisable", "First.OnDestroy"}));
  EXPECT_FALSE(f);
  // With the first component gone, the lookup moves on to the next one of that type.
  EXPECT_EQ(o->GetComponent<Recorder>(), second);
  EXPECT_EQ(o->components().size(), 1u);
  EXPECT_TRUE(o->activeInHierarchy());

  // At once, and for a disabled component without OnDisable.
  second->SetEnabled(false);
  // Drops the OnDisable that SetEnabled caused, so the list below shows what DestroyNow adds.
  Take();
  DestroyNow(second);
  EXPECT_EQ(Take(), (Lines{"Second.OnDestroy"}));
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  Step();
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(DestroyTest, ComponentDestroyedDuringTheUpdatePhaseIsNotUpdatedAgain) {
  Recorder* a = Rec(Make("A"));
  Recorder* b = Rec(Make("B"));
  Step();
  Take();
  a->action = [&](std::string_view hook) {
    // A was made first, so B is destroyed in the middle of the update pass, before its own turn.
    // B's hooks run inside A's OnUpdate, and the pass must then skip B, in OnUpdate as well as
    // OnLateUpdate.
    if (hook == "OnUpdate") DestroyNow(b);
  };
  Step();
  EXPECT_EQ(Take(), (Lines{"A.OnUpdate", "B.OnDisable", "B.OnDestroy", "A.OnLateUpdate"}));
}

TEST_F(DestroyTest, DestroysAskedForByOnDestroyTakeEffectInTheSamePass) {
  Object* a = Make("A");
  Object* b = Make("B");
  Rec(a)->action = [&](std::string_view hook) {
    // This request arrives while the pass at the end of the frame is already running. The pass has
    // to pick up new entries, or B would live until the next frame and the handle would still be
    // set after the single step.
    if (hook == "OnDestroy") Destroy(b);
  };
  Rec(b);
  Ref<Object> hb = b->Self();
  Destroy(a);
  Step();
  EXPECT_FALSE(hb);
}

TEST_F(DestroyTest, OnDestroyedCallbacksRunOnceAfterOnDestroy) {
  Recorder* r = Rec(Make("A"));
  int calls = 0;
  r->OnDestroyed([&] {
    Journal().push_back("callback");
    ++calls;
  });
  Take();
  DestroyNow(&r->object());
  EXPECT_EQ(Take(), (Lines{"A.OnDisable", "A.OnDestroy", "callback"}));
  // The pass at the end of the frame must not call the callback a second time.
  Step();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

// A child's OnDestroy that spawns a sibling under the dying parent: the sibling is never active,
// so it sees no hooks, and it must not linger in the engine once its parent is freed.
TEST_F(DestroyTest, ObjectMadeUnderADyingParentGoesWithIt) {
  Object* p = Make("P");
  Object* c = Make("C", p);
  Rec(c)->action = [&](std::string_view hook) {
    // By now the whole tree under P has been disabled, so the new object starts out inactive and
    // its Recorder writes nothing.
    if (hook == "OnDestroy") Rec(Make("Debris", p));
  };
  Step();
  Take();
  Destroy(p);
  // The first frame updates C and destroys the tree; the other two would show late hooks from
  // Debris if it had survived.
  Step(3);
  EXPECT_EQ(Take(), (Lines{"C.OnUpdate", "C.OnLateUpdate", "C.OnDisable", "C.OnDestroy"}));
  // Inactive objects are included here, since Debris would not show up in a search of active ones.
  EXPECT_TRUE(FindAll<Recorder>(true).empty());
}

}  // namespace
}  // namespace tr::test
