// Frame routines: where they run in the frame, what they wait for, and every way they end.
#include <algorithm>
#include <stdexcept>

#include "platform/routine/Routine.h"
#include "tests/platform/core/TestEngine.h"

namespace tr::test {
namespace {

// Runs coroutines on a component and checks in which frame each wait ends and what ends a routine
// early. The routines below write to the same journal as the component hooks, so one comparison
// shows both in order, or they store the frame number in which they resumed. Guard counts living
// locals, which shows whether an ended routine was really freed. Tests that replace the engine
// make their own host, because the fixture's host and rec belong to the engine it began with.
void Note(const std::string& line) {
  Journal().push_back(line);
}

// With frames = 2 the lines are begin, resumed, resumed, end, the last two in the same run. The
// name is taken by value, so the coroutine keeps its own copy across waits.
Routine Frames(std::string name, int frames) {
  Note(name + ".begin");
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame{};
    Note(name + ".resumed");
  }
  Note(name + ".end");
}

// Stores the frame in which the wait ended. The variable behind the pointer must live until then,
// since the write happens in a later Step.
template <class W>
Routine ResumeFrame(W wait, std::int64_t* frame) {
  co_await wait;
  *frame = Time::frameCount();
}

// Counts live coroutine frames, so that an ended routine is seen to free its locals.
struct Guard {
  static inline int alive = 0;
  Guard() { ++alive; }
  ~Guard() { --alive; }
  // A copy would be counted down at its end without ever having been counted up.
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
};

Routine Forever(std::string name) {
  // The loop never leaves by itself, so this is destroyed only when the routine is ended from
  // outside.
  Guard guard;
  for (;;) {
    co_await NextFrame{};
    Note(name + ".tick");
  }
}

class RoutineTest : public EngineTest {
 protected:
  RoutineTest() {
    host = Make("H");
    rec = Rec(host);
    // The count is static and would otherwise carry a leftover from one test into the next.
    Guard::alive = 0;
  }

 public:  // the case table below reaches in
  Object* host = nullptr;
  Recorder* rec = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenInTheRoutinePhase) {
  // Gets the OnStart of H out of the way, so the two frames below contain updates alone.
  Step();
  Take();
  RoutineHandle h = rec->StartRoutine(Frames("r", 2));
  Note("started");
  EXPECT_TRUE(h.IsRunning());
  Step();
  Step();
  // The routine runs between OnUpdate and OnLateUpdate, and its first part runs inside
  // StartRoutine, ahead of "started".
  EXPECT_EQ(Take(), (Lines{"r.begin", "started",                         //
                           "H.OnUpdate", "r.resumed", "H.OnLateUpdate",  //
                           "H.OnUpdate", "r.resumed", "r.end", "H.OnLateUpdate"}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineStartedDuringTheFrameResumesNextFrame) {
  for (const char* hook : {"OnStart", "OnUpdate", "OnLateUpdate"}) {
    SCOPED_TRACE(hook);
    Object* o = Make("S");
    Recorder* r = Rec(o);
    std::int64_t startedAt = -1, resumedAt = -1;
    r->action = [&, hook](std::string_view h) {
      // OnUpdate and OnLateUpdate come again in each of the three frames; the check on startedAt
      // keeps it to one routine.
      if (h != hook || startedAt >= 0) return;
      startedAt = Time::frameCount();
      r->StartRoutine(ResumeFrame(NextFrame{}, &resumedAt));
    };
    Step(3);
    // OnStart and OnUpdate come before the routine phase of their own frame, so a routine started
    // there must be held back to avoid resuming at once.
    EXPECT_EQ(resumedAt, startedAt + 1);
    // The action refers to locals of this pass, so its recorder must be gone before the next pass
    // steps frames.
    DestroyNow(o);
  }
}

TEST_F(RoutineTest, TimedAndFrameWaitsResumeInTheRightFrame) {
  struct Case {
    const char* name;
    float timeScale;
    // A function rather than a ready routine, so that the coroutine is made after the case's
    // engine and with the address of its own result.
    std::function<Routine(std::int64_t*)> start;
    std::int64_t frame;  // -1: not within 40 frames
  };
  // 1/16 s frames add up exactly.
  const std::vector<Case> cases = {
      {"next frame", 1.f, [](auto* f) { return ResumeFrame(NextFrame{}, f); }, 1},
      {"zero seconds is still the next frame", 1.f, [](auto* f) { return ResumeFrame(WaitSeconds{0}, f); },
       1},
      {"a quarter second", 1.f, [](auto* f) { return ResumeFrame(WaitSeconds{0.25f}, f); }, 4},
      {"between frames", 1.f, [](auto* f) { return ResumeFrame(WaitSeconds{0.27f}, f); }, 5},
      {"half time scale", 0.5f, [](auto* f) { return ResumeFrame(WaitSeconds{0.25f}, f); }, 8},
      {"time stopped", 0.f, [](auto* f) { return ResumeFrame(WaitSeconds{0.25f}, f); }, -1},
      {"real time runs while stopped", 0.f,
       [](auto* f) { return ResumeFrame(WaitSecondsRealtime{0.25f}, f); }, 4},
      {"real time ignores the scale", 0.5f,
       [](auto* f) { return ResumeFrame(WaitSecondsRealtime{0.25f}, f); }, 4},
      {"three frames", 0.f, [](auto* f) { return ResumeFrame(WaitFrames{3}, f); }, 3},
      {"frames are at least one", 1.f, [](auto* f) { return ResumeFrame(WaitFrames{0}, f); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Frame numbers are compared as absolute values, so each case needs an engine that starts from
    // zero. This also ends a routine left waiting by the stopped-time case before its result
    // variable could be written.
    engine = nullptr;
    engine = std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = 1.0 / 16});
    Time::SetTimeScale(c.timeScale);
    std::int64_t resumed = -1;
    Rec(Make("H"))->StartRoutine(c.start(&resumed));
    for (int i = 0; i < 40 && resumed < 0; ++i) Step();
    // At 1/16 s a frame, 0.25 s is reached in frame 4. For 0.27 s frame 4 is still short and frame
    // 5 has 0.3125 s. At half scale a frame adds 1/32 s, which makes 8.
    EXPECT_EQ(resumed, c.frame);
  }
}

TEST_F(RoutineTest, WaitUntilAndWhileCheckFromTheNextFrame) {
  bool ready = true;
  std::int64_t until = -1, whileAt = -1;
  // The condition holds ready by reference, so it sees the changes made between steps below.
  rec->StartRoutine(ResumeFrame(WaitUntil{[&] { return ready; }}, &until));
  rec->StartRoutine(ResumeFrame(WaitWhile{[&] { return !ready; }}, &whileAt));
  EXPECT_EQ(until, -1);  // true already, but never resumed inside StartRoutine
  Step();
  EXPECT_EQ(until, 1);
  EXPECT_EQ(whileAt, 1);

  ready = false;
  until = whileAt = -1;
  rec->StartRoutine(ResumeFrame(WaitUntil{[&] { return ready; }}, &until));
  rec->StartRoutine(ResumeFrame(WaitWhile{[&] { return !ready; }}, &whileAt));
  Step(3);
  EXPECT_EQ(until, -1);
  EXPECT_EQ(whileAt, -1);
  ready = true;
  Step();
  // One frame passed in the first half and three while ready was false, so the next check that can
  // succeed is in frame 5.
  EXPECT_EQ(until, 5);
  EXPECT_EQ(whileAt, 5);
}

Routine LoadAndReport(int buildIndex, bool async, std::string* report) {
  auto op = async ? Engine::Get().LoadSceneAsync(buildIndex, LoadSceneMode::Additive)
                  : Engine::Get().LoadScene(buildIndex, LoadSceneMode::Additive);
  // op stays a local of the coroutine, so its error can still be read after the wait.
  co_await op;
  *report = std::to_string(Time::frameCount()) + (FindObject("Range") ? " with Range" : " without Range") +
            (op->error().empty() ? "" : " error");
}

TEST_F(RoutineTest, WaitingOnASceneLoadResumesTheFrameAfterItIsDone) {
  QuietLog quiet;
  struct Case {
    const char* name;
    int buildIndex;
    bool async;
    const char* report;
  };
  const std::vector<Case> cases = {
      {"load", 1, false, "2 with Range"},
      {"asynchronous load over three frames", 1, true, "4 with Range"},
      {"failed load, done at once", 5, false, "1 without Range error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine = nullptr;
    engine = std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = 1.0 / 60});
    // Must follow the new engine. Index 1 is Range, and index 5 lies beyond the two scenes, which
    // makes the load fail.
    UseScenes({"scenes/Menu.json", "scenes/Range.json"});
    std::string report;
    Rec(Make("H"))->StartRoutine(LoadAndReport(c.buildIndex, c.async, &report));
    // A successful load is done in frame 1 and the asynchronous one in frame 3, so their waiters
    // resume in frames 2 and 4. Six frames leave room for both.
    Step(6);
    EXPECT_EQ(report, c.report);
  }
}

Routine AwaitOther(RoutineHandle other) {
  Note("waiter.begin");
  co_await other;
  Note("waiter.resumed");
}

TEST_F(RoutineTest, WaitingOnAnotherRoutineResumesWhenItEnds) {
  RoutineHandle worker = rec->StartRoutine(Frames("worker", 2));
  rec->StartRoutine(AwaitOther(worker));
  Step(4);
  Lines j = Take();
  // The host's own hooks are recorded in these frames as well; removing them leaves the order of
  // the two routines.
  std::erase_if(j, [](const std::string& l) { return l.starts_with("H."); });
  EXPECT_EQ(j, (Lines{"worker.begin", "waiter.begin", "worker.resumed", "worker.resumed", "worker.end",
                      "waiter.resumed"}));
  // An ended routine (or none) is waited for until the next frame only.
  std::int64_t at = -1;
  rec->StartRoutine(ResumeFrame(worker, &at));
  rec->StartRoutine(ResumeFrame(RoutineHandle{}, &at));
  Step();
  // Four frames have passed, so the next one is 5.
  EXPECT_EQ(at, 5);
}

TEST_F(RoutineTest, WaysARoutineEnds) {
  struct Case {
    const char* name;
    // Takes the test itself because host and rec are replaced for each case; the functions must
    // read them when they run, not when the table is built.
    std::function<void(RoutineTest&, RoutineHandle&)> end;
    bool ends;
  };
  const std::vector<Case> cases = {
      {"handle stop", [](RoutineTest&, RoutineHandle& h) { h.Stop(); }, true},
      {"StopRoutine", [](RoutineTest& t, RoutineHandle& h) { t.rec->StopRoutine(h); }, true},
      {"StopAllRoutines", [](RoutineTest& t, RoutineHandle&) { t.rec->StopAllRoutines(); }, true},
      {"component destroyed", [](RoutineTest& t, RoutineHandle&) { DestroyNow(t.rec); }, true},
      {"component destroyed at the end of the frame", [](RoutineTest& t, RoutineHandle&) { Destroy(t.rec); },
       true},
      {"object destroyed", [](RoutineTest& t, RoutineHandle&) { DestroyNow(t.host); }, true},
      {"object deactivated", [](RoutineTest& t, RoutineHandle&) { t.host->SetActive(false); }, true},
      {"parent deactivated",
       [](RoutineTest& t, RoutineHandle&) {
         Object* parent = Make("Parent");
         t.host->transform().SetParent(&parent->transform());
         parent->SetActive(false);
       },
       true},
      {"component disabled: it runs on", [](RoutineTest& t, RoutineHandle&) { t.rec->SetEnabled(false); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host = Make("H");
    rec = Rec(host);
    // Several cases destroy the host. The Ref then tests false, where the plain pointer would
    // dangle.
    Ref<Object> hostRef = host->Self();
    RoutineHandle h = rec->StartRoutine(Forever("r"));
    Step();
    EXPECT_EQ(Guard::alive, 1);
    c.end(*this, h);
    // Destroy takes effect at the end of a frame, so the routine may still tick in this one. Those
    // lines are dropped, and the two frames after it must show either no tick or one each.
    Step();
    Take();
    Step(2);
    const Lines after = Take();
    const auto ticks = std::count(after.begin(), after.end(), "r.tick");
    EXPECT_EQ(ticks, c.ends ? 0 : 2);
    EXPECT_EQ(h.IsRunning(), !c.ends);
    EXPECT_EQ(Guard::alive, c.ends ? 0 : 1);  // an ended routine's locals are gone
    if (!c.ends) {
      h.Stop();
      EXPECT_EQ(Guard::alive, 0);
    }
    // Reactivating does not bring it back; stopping it again is harmless.
    if (hostRef) {
      hostRef->SetActive(true);
      if (Transform* parent = hostRef->transform().parent()) parent->object().SetActive(true);
    }
    Step();
    EXPECT_FALSE(h.IsRunning());
    h.Stop();
    RoutineHandle{}.Stop();
    // Reads the journal without emptying it, hence the Take that follows before the next case.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.tick"), 0);
    Take();
  }
}

// Takes a pointer because the handle is assigned only when StartRoutine returns, and by then the
// body has already run to its first wait. It must not be used before that wait.
Routine StopsItself(RoutineHandle* self) {
  Note("before stop");
  co_await NextFrame{};
  self->Stop();
  Note("rest of this run");
  co_await NextFrame{};
  Note("never");
}

Routine DestroysItsObject(Object* o, bool now) {
  Guard guard;
  co_await NextFrame{};
  // With DestroyNow the object is gone while this body is still running, so o must not be used
  // afterwards. The run goes on to its next wait, and guard is freed when the routine ends there.
  if (now)
    DestroyNow(o);
  else
    Destroy(o);
  Note("after destroy");
  co_await NextFrame{};
  Note("never");
}

TEST_F(RoutineTest, ARoutineThatStopsOrDestroysItselfEndsAtItsNextWait) {
  RoutineHandle self;
  self = rec->StartRoutine(StopsItself(&self));
  Step(3);
  Lines j = Take();
  std::erase_if(j, [](const std::string& l) { return l.starts_with("H."); });
  EXPECT_EQ(j, (Lines{"before stop", "rest of this run"}));
  EXPECT_FALSE(self.IsRunning());

  for (bool now : {true, false}) {
    SCOPED_TRACE(now ? "DestroyNow" : "Destroy");
    Object* o = Make("Self");
    RoutineHandle h = Rec(o)->StartRoutine(DestroysItsObject(o, now));
    Step(3);
    j = Take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "after destroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "never"), 0);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Guard::alive, 0);
  }
}

Routine Throws() {
  // The wait moves the throw into a later frame, so the exception leaves the routine during Step
  // and not inside StartRoutine.
  co_await NextFrame{};
  throw std::runtime_error("jammed");
}

TEST_F(RoutineTest, StartRulesAndFailures) {
  QuietLog quiet;
  LogCapture log;
  // On an inactive object it never starts, and says why.
  host->SetActive(false);
  std::int64_t at = -1;
  RoutineHandle h = rec->StartRoutine(ResumeFrame(NextFrame{}, &at));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.Contains("'H' is inactive"));
  host->SetActive(true);
  Step(2);
  // The refused routine was not put aside for later: activating the host and running two frames
  // leaves the result untouched.
  EXPECT_EQ(at, -1);

  // On a disabled component of an active object it runs.
  rec->SetEnabled(false);
  h = rec->StartRoutine(ResumeFrame(NextFrame{}, &at));
  Step();
  // Two frames were stepped above, so the next frame is 3 even though the component is disabled.
  EXPECT_EQ(at, 3);

  // An exception ends the routine with an error line.
  h = rec->StartRoutine(Throws());
  Step(2);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.Contains("jammed"));
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesStillWaitingWhenTheEngineEndsAreFreed) {
  rec->StartRoutine(Forever("a"));
  Object* kept = Make("K");
  // Gives the engine one routine on an object kept across loads and one on an ordinary object, so
  // that its end has to free both.
  KeepAcrossLoads(kept);
  Rec(kept)->StartRoutine(Forever("b"));
  Step();
  EXPECT_EQ(Guard::alive, 2);
  engine = nullptr;
  EXPECT_EQ(Guard::alive, 0);
}

}  // namespace
}  // namespace tr::test
