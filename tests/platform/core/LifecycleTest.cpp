// Hook order of components: creation, the activation cascade, OnStart and the update phases.
#include "tests/platform/core/TestEngine.h"

namespace tr::test {
namespace {

using LifecycleTest = EngineTest;

// Drives recorded components through creation, activation, enabling, pausing and whole frames,
// then compares the journal with the exact hook order expected. Rec adds a Recorder, which writes
// a line for each hook into a journal shared by the objects of a test. Take returns the lines
// gathered so far and empties the journal, so a Take whose result is dropped clears away setup
// before the step being checked. Step runs frames, and start, update and late update hooks appear
// only after it, while creation, enable and disable hooks appear during the call that causes them.
TEST_F(LifecycleTest, ComponentHooksOnCreationDependOnWhereItIsAdded) {
  struct Case {
    const char* name;
    std::function<Object*()> host;  // the object the component is added to
    Lines atAdd;                    // hooks during AddComponent
    Lines afterActivate;            // hooks when the host's tree is then made active
  };
  const std::vector<Case> cases = {
      {"active object", [] { return Make("A"); }, {"A.OnCreate", "A.OnEnable"}, {}},
      {"inactive object",
       [] {
         Object* o = Make("A");
         o->SetActive(false);
         return o;
       },
       {},
       {"A.OnCreate", "A.OnEnable"}},
      {"child of an inactive parent",
       [] {
         Object* p = Make("P");
         p->SetActive(false);
         return Make("A", p);
       },
       {},
       {"A.OnCreate", "A.OnEnable"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object* host = c.host();
    Take();
    Rec(host);
    EXPECT_EQ(Take(), c.atAdd);
    // Between them the two calls cover the three hosts. For a child it is the root P that is off,
    // for a lone object the root is the host itself, and the call that changes no flag adds no
    // lines.
    host->transform().root()->object().SetActive(true);
    host->SetActive(true);
    EXPECT_EQ(Take(), c.afterActivate);
    Step();
    EXPECT_EQ(Take(), (Lines{"A.OnStart", "A.OnUpdate", "A.OnLateUpdate"}));
    // Destroying from the root also removes P in the parent case. A survivor would go on recording
    // and spoil the next case's journal.
    DestroyNow(&host->transform().root()->object());
    Take();
  }
}

TEST_F(LifecycleTest, ActivationCascadesParentFirstAndCreatesOnlyOnce) {
  Object* p = Make("P");
  p->SetActive(false);
  Object* c = Make("C", p);
  Object* g = Make("G", c);
  Rec(p);
  Recorder* off = Rec(p, "Off");
  // Switched off before its object was ever active, so the first activation gives it OnCreate
  // without OnEnable. Its OnEnable comes only when a later step enables it.
  off->SetEnabled(false);
  Rec(c);
  Rec(g);

  struct Toggle {
    const char* name;
    std::function<void()> act;
    Lines expected;
  };
  // The steps share one tree and must run in this order, as each starts from the state the last
  // one left. With C already off, turning the root off reports P alone; turning C on is then
  // silent until the root returns.
  const std::vector<Toggle> steps = {
      {"first activation: OnCreate for all, OnEnable only for enabled ones",
       [&] { p->SetActive(true); },
       {"P.OnCreate", "P.OnEnable", "Off.OnCreate", "C.OnCreate", "C.OnEnable", "G.OnCreate", "G.OnEnable"}},
      {"deactivate the root", [&] { p->SetActive(false); }, {"P.OnDisable", "C.OnDisable", "G.OnDisable"}},
      {"reactivate: no second OnCreate",
       [&] { p->SetActive(true); },
       {"P.OnEnable", "C.OnEnable", "G.OnEnable"}},
      {"setting the same flag again does nothing", [&] { p->SetActive(true); }, {}},
      {"deactivate a middle child", [&] { c->SetActive(false); }, {"C.OnDisable", "G.OnDisable"}},
      {"root off while the child is already off", [&] { p->SetActive(false); }, {"P.OnDisable"}},
      {"child on under an inactive root", [&] { c->SetActive(true); }, {}},
      {"root on brings the child back",
       [&] { p->SetActive(true); },
       {"P.OnEnable", "C.OnEnable", "G.OnEnable"}},
      {"enable the disabled component", [&] { off->SetEnabled(true); }, {"Off.OnEnable"}},
      {"disable it again", [&] { off->SetEnabled(false); }, {"Off.OnDisable"}},
      {"toggling a component of an inactive object calls nothing",
       [&] {
         g->SetActive(false);
         // Drops the G.OnDisable caused by the line above, leaving just what the two toggles
         // record.
         Take();
         g->GetComponent<Recorder>()->SetEnabled(false);
         g->GetComponent<Recorder>()->SetEnabled(true);
       },
       {}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_EQ(Take(), s.expected);
  }
  EXPECT_TRUE(p->activeInHierarchy());
  EXPECT_FALSE(g->activeInHierarchy());
  // The recorder's own flag was left on by the last toggle, so the false comes from its inactive
  // object.
  EXPECT_FALSE(g->GetComponent<Recorder>()->isActiveAndEnabled());
  p->SetActive(false);
  EXPECT_TRUE(c->activeSelf());  // its own flag is untouched by the parent's
  EXPECT_FALSE(c->activeInHierarchy());
}

TEST_F(LifecycleTest, StartRunsOnceAtTheFirstUpdatePhaseBeforeAnyUpdate) {
  Rec(Make("A"));
  Rec(Make("B"));
  Take();
  Step();
  // A phase passes over both components before the next phase begins, so B.OnUpdate comes ahead of
  // A.OnLateUpdate.
  EXPECT_EQ(Take(), (Lines{"A.OnStart", "B.OnStart", "A.OnUpdate", "B.OnUpdate", "A.OnLateUpdate",
                           "B.OnLateUpdate"}));
  Step();
  EXPECT_EQ(Take(), (Lines{"A.OnUpdate", "B.OnUpdate", "A.OnLateUpdate", "B.OnLateUpdate"}));
}

TEST_F(LifecycleTest, ComponentEnabledDuringUpdateStartsNextFrame) {
  // Early is before A in update order, so a careless engine would update it in the same frame.
  Recorder* early = Rec(Make("Early"));
  early->SetEnabled(false);
  Recorder* a = Rec(Make("A"));
  Step();
  Take();
  // The Recorder writes its line before it calls the action, which is why A.OnUpdate stands ahead
  // of the hooks that the action sets off.
  a->action = [&](std::string_view hook) {
    if (hook != "OnUpdate") return;
    a->action = nullptr;
    early->SetEnabled(true);
    Rec(Make("New"));
  };
  Step();
  EXPECT_EQ(Take(),
            (Lines{"A.OnUpdate", "Early.OnEnable", "New.OnCreate", "New.OnEnable", "A.OnLateUpdate"}));
  // Both newcomers start before any update of this frame, and the updates then follow creation
  // order: Early, A, New.
  Step();
  EXPECT_EQ(Take(), (Lines{"Early.OnStart", "New.OnStart", "Early.OnUpdate", "A.OnUpdate", "New.OnUpdate",
                           "Early.OnLateUpdate", "A.OnLateUpdate", "New.OnLateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBeforeStartStartsWhenEnabledLater) {
  struct Case {
    const char* name;
    std::function<void(Object*, Recorder*)> off;
    std::function<void(Object*, Recorder*)> on;
  };
  const std::vector<Case> cases = {
      {"component disabled", [](Object*, Recorder* r) { r->SetEnabled(false); },
       [](Object*, Recorder* r) { r->SetEnabled(true); }},
      {"object deactivated", [](Object* o, Recorder*) { o->SetActive(false); },
       [](Object* o, Recorder*) { o->SetActive(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = Make("A");
    Recorder* r = Rec(o);
    c.off(o, r);
    // Frames that pass while it is off must not use up the start. OnStart showing up after the
    // switch-on below proves that they did not.
    Step(3);
    Take();
    c.on(o, r);
    // Here the switch-on happens between frames, so OnStart and the first OnUpdate fall into the
    // very next frame.
    Step();
    EXPECT_EQ(Take(), (Lines{"A.OnEnable", "A.OnStart", "A.OnUpdate", "A.OnLateUpdate"}));
    // A later toggle never starts it again.
    c.off(o, r);
    c.on(o, r);
    Step();
    EXPECT_EQ(Take(), (Lines{"A.OnDisable", "A.OnEnable", "A.OnUpdate", "A.OnLateUpdate"}));
    DestroyNow(o);
    Take();
  }
}

TEST_F(LifecycleTest, StartEnablingAnotherComponentStartsItInTheSamePhase) {
  Recorder* b = Rec(Make("B"));
  b->SetEnabled(false);
  Recorder* a = Rec(Make("A"));
  a->action = [&](std::string_view hook) {
    // B is enabled while the start phase is still running, and that phase picks it up. Its OnStart
    // follows A's, yet B updates first because its component is older.
    if (hook == "OnStart") b->SetEnabled(true);
  };
  Take();
  Step();
  EXPECT_EQ(Take(), (Lines{"A.OnStart", "B.OnEnable", "B.OnStart", "B.OnUpdate", "A.OnUpdate",
                           "B.OnLateUpdate", "A.OnLateUpdate"}));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderAndSkipWhatIsOff) {
  // Creation order, not hierarchy order: the child is created before its later-made sibling root.
  Object* second = Make("Second");
  Object* first = Make("First");
  first->transform().SetAsFirstSibling();
  Rec(second);
  // What counts is when the component was added, not when the object was made. First is the older
  // object, but its recorder comes after Child's, so Child updates ahead of it.
  Rec(Make("Child", first));
  Rec(first);
  Recorder* off = Rec(Make("Off"));
  Object* hidden = Make("Hidden");
  Rec(hidden);
  // Uses up the OnStart calls, so that the frame compared below holds updates alone.
  Step();
  off->SetEnabled(false);
  hidden->SetActive(false);
  Take();
  Step();
  EXPECT_EQ(Take(), (Lines{"Second.OnUpdate", "Child.OnUpdate", "First.OnUpdate", "Second.OnLateUpdate",
                           "Child.OnLateUpdate", "First.OnLateUpdate"}));
}

// A component with only an update hook, to check that types without one cost nothing and that
// types with one keep getting called.
struct Counter : Component {
  int updates = 0;
  void OnUpdate() override { ++updates; }
};
struct Idle : Component {};

TEST_F(LifecycleTest, TypesWithoutHooksMixWithTypesThatHaveThem) {
  Object* o = Make("A");
  o->AddComponent<Idle>();
  auto* counter = o->AddComponent<Counter>();
  o->AddComponent<Idle>();
  // The starting frame already includes an update, so five frames give exactly five calls.
  Step(5);
  EXPECT_EQ(counter->updates, 5);
}

TEST_F(LifecycleTest, PauseAndQuitReachEveryComponentOfActiveObjects) {
  Rec(Make("A"));
  Object* hidden = Make("Hidden");
  Rec(hidden);
  hidden->SetActive(false);
  Object* b = Make("B");
  Recorder* off = Rec(b);
  off->SetEnabled(false);
  Take();
  engine->SetPaused(true);
  engine->SetPaused(true);  // no change, no call
  // B is reported although its component is disabled, while Hidden is left out because its object
  // is inactive. Being enabled does not matter for pause and quit.
  EXPECT_EQ(Take(), (Lines{"A.OnPause(true)", "B.OnPause(true)"}));
  engine->SetPaused(false);
  EXPECT_EQ(Take(), (Lines{"A.OnPause(false)", "B.OnPause(false)"}));
  EXPECT_FALSE(engine->QuitRequested());
  engine->Quit();
  // OnQuit arrives inside Quit itself, with no frame stepped in between.
  EXPECT_EQ(Take(), (Lines{"A.OnQuit", "B.OnQuit"}));
  EXPECT_TRUE(engine->QuitRequested());
  engine->StepFrames(3);  // the loop has ended
  // No frame was stepped earlier in this test, so zero shows that none of the three requested
  // frames ran.
  EXPECT_EQ(Time::frameCount(), 0);
}

}  // namespace
}  // namespace tr::test
