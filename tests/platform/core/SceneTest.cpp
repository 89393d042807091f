// Scenes by build index: single and additive loads, asynchronous loads and unloads, the active
// scene, objects kept across loads, and bad requests.
#include <algorithm>

#include "tests/platform/core/TestEngine.h"

namespace tr::test {
namespace {

// Fixture whose build list holds two scenes that build and one whose builder fails, with a record
// of active scene changes beside the hook journal. Tests ask for loads, call Step to let the
// engine carry them out, then read both records.
class SceneTest : public EngineTest {
 protected:
  SceneTest() {
    // The build index is the position in this list, so Menu is 0, Range 1 and Broken 2. Menu and
    // Range have no builder of their own here and get the default one: a root object named after
    // the scene, with a Recorder.
    UseScenes({"scenes/Menu.json", "scenes/Range.json", "scenes/Broken.json"},
              {{"scenes/Broken.json", [] {
                  Rec(CreateObject("Half"));  // built before the failure: must vanish without hooks
                  return std::string("missing template 'targets/plate.json'");
                }}});
    changes = engine->activeSceneChanged.Connect([this](ActiveSceneChange c) {
      // A missing scene is written as "-", so a change that passed through no scene would show up
      // as "Untitled>-".
      seen.push_back((c.previous ? c.previous->name() : "-") + ">" + (c.next ? c.next->name() : "-"));
    });
  }
  std::vector<std::string> SceneNames() const {
    std::vector<std::string> out;
    for (int i = 0; i < engine->sceneCount(); ++i) out.push_back(engine->GetSceneAt(i)->name());
    return out;
  }
  // Loads Menu, then Range additively, and forgets the hooks and changes that took.
  void LoadBoth() {
    engine->LoadScene(0);
    engine->LoadScene(1, LoadSceneMode::Additive);
    Step();
    // Drops the creation hooks, but OnStart has not run yet, so the next Step still journals
    // Menu.OnStart and Range.OnStart.
    Take();
    seen.clear();
  }
  std::vector<std::string> seen;  // active scene changes, "previous>next"
  Event<ActiveSceneChange>::Connection changes;
};

TEST_F(SceneTest, SingleLoadCompletesAtTheEndOfTheFrameAndKeepsKeptObjects) {
  Rec(Make("Old"));
  Object* kept = Make("Kept");
  Rec(kept);
  KeepAcrossLoads(kept);
  Step();
  Take();
  auto op = engine->LoadScene(0);
  EXPECT_FALSE(op->isDone());
  // LoadScene only queues the load: no object is built and no hook runs before the frame ends.
  EXPECT_EQ(FindObject("Menu"), nullptr);
  EXPECT_EQ(Take(), Lines{});
  Step();
  // The old scene gets its full update first, then is torn down, and after that the hooks of the
  // new scene run. Kept has neither OnDisable nor OnDestroy, and Menu has no OnStart because that
  // waits for its first whole frame.
  EXPECT_EQ(Take(), (Lines{"Old.OnUpdate", "Kept.OnUpdate", "Old.OnLateUpdate", "Kept.OnLateUpdate",
                           "Old.OnDisable", "Old.OnDestroy", "Menu.OnCreate", "Menu.OnEnable"}));
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->error(), "");
  EXPECT_EQ(SceneNames(), Lines{"Menu"});
  EXPECT_EQ(engine->GetActiveScene()->name(), "Menu");
  EXPECT_EQ(engine->GetActiveScene()->buildIndex(), 0);
  EXPECT_EQ(engine->GetActiveScene()->path(), "scenes/Menu.json");
  EXPECT_EQ(seen, Lines{"Untitled>Menu"});  // one change, not a detour through no scene
  EXPECT_TRUE(engine->IsKeptAcrossLoads(kept));
  EXPECT_EQ(kept->scene(), engine->KeptScene());
  Step();
  EXPECT_EQ(Take(), (Lines{"Menu.OnStart", "Kept.OnUpdate", "Menu.OnUpdate", "Kept.OnLateUpdate",
                           "Menu.OnLateUpdate"}));

  // A second single load replaces Menu; kept objects live on.
  engine->LoadScene(1);
  Step();
  EXPECT_EQ(SceneNames(), Lines{"Range"});
  EXPECT_EQ(FindObject("Menu"), nullptr);
  EXPECT_EQ(FindObject("Kept"), kept);
  EXPECT_EQ(seen, (Lines{"Untitled>Menu", "Menu>Range"}));
}

TEST_F(SceneTest, AdditiveLoadsKeepTheActiveSceneAndLoadOrder) {
  std::vector<std::string> loaded;
  auto conn = engine->sceneLoaded.Connect([&](Scene* s) { loaded.push_back(s->name()); });
  engine->LoadScene(0);
  Step();
  engine->LoadScene(1, LoadSceneMode::Additive);
  Step();
  EXPECT_EQ(SceneNames(), (Lines{"Menu", "Range"}));
  EXPECT_EQ(loaded, (Lines{"Menu", "Range"}));
  EXPECT_EQ(engine->GetActiveScene()->name(), "Menu");
  EXPECT_EQ(engine->GetSceneByBuildIndex(1)->name(), "Range");
  EXPECT_EQ(engine->GetSceneByName("Menu")->buildIndex(), 0);
  // Index 2 is in the build list but not loaded, so the lookup by build index gives null.
  // GetSceneAt counts loaded scenes instead, and with two of them position 2 is past the end.
  EXPECT_EQ(engine->GetSceneByBuildIndex(2), nullptr);
  EXPECT_EQ(engine->GetSceneAt(2), nullptr);
  EXPECT_EQ(FindObject("Range")->scene(), engine->GetSceneByBuildIndex(1));
  // New objects go into the active scene.
  EXPECT_EQ(Make("Fresh")->scene()->name(), "Menu");
  // The handler writes to a local vector by reference, and the engine lives on until the fixture
  // is destroyed, so the handler has to be gone before the test returns.
  conn.Disconnect();
}

TEST_F(SceneTest, AsyncLoadsProgressOverFramesOneAtATime) {
  auto first = engine->LoadSceneAsync(0);
  auto second = engine->LoadSceneAsync(1, LoadSceneMode::Additive);
  std::vector<std::string> order;
  auto c1 = first->completed.Connect([&](AsyncOperation&) { order.push_back("Menu"); });
  auto c2 = second->completed.Connect([&](AsyncOperation&) { order.push_back("Range"); });
  struct Expect {
    float first, second;
  };
  // Three frames each (the engine default), the second starting when the first is done.
  const std::vector<Expect> frames = {{1 / 3.f, 0}, {2 / 3.f, 0}, {1, 1 / 3.f}, {1, 2 / 3.f}, {1, 1}};
  for (size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    Step();
    EXPECT_NEAR(first->progress(), frames[f].first, 1e-5f);
    EXPECT_NEAR(second->progress(), frames[f].second, 1e-5f);
    EXPECT_EQ(first->isDone(), frames[f].first == 1);
    EXPECT_EQ(second->isDone(), frames[f].second == 1);
    // The objects turn up in the same frame the operation finishes; a partly loaded scene must not
    // be visible to FindObject.
    EXPECT_EQ(FindObject("Menu") != nullptr, first->isDone());
    EXPECT_EQ(FindObject("Range") != nullptr, second->isDone());
  }
  EXPECT_EQ(order, (Lines{"Menu", "Range"}));
  EXPECT_EQ(SceneNames(), (Lines{"Menu", "Range"}));
}

TEST_F(SceneTest, UnloadIsAsynchronousAndMovesTheActiveScene) {
  LoadBoth();
  auto op = engine->UnloadSceneAsync(1);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(engine->GetSceneByBuildIndex(1), nullptr);
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.f);
  EXPECT_EQ(SceneNames(), Lines{"Menu"});
  const Lines hooks = Take();
  // That frame also journals the starts and updates of both scenes, so only the tail is compared:
  // the teardown comes after them. The iterator arithmetic needs at least two lines in the
  // journal.
  EXPECT_EQ(Lines(hooks.end() - 2, hooks.end()), (Lines{"Range.OnDisable", "Range.OnDestroy"}));
  EXPECT_TRUE(seen.empty());

  // Unloading the active scene makes another loaded one active.
  engine->LoadScene(1, LoadSceneMode::Additive);
  Step();
  engine->UnloadSceneAsync(0);
  Step();
  EXPECT_EQ(SceneNames(), Lines{"Range"});
  EXPECT_EQ(engine->GetActiveScene()->name(), "Range");
  EXPECT_EQ(seen, Lines{"Menu>Range"});
  EXPECT_EQ(Make("Fresh")->scene()->name(), "Range");
}

TEST_F(SceneTest, BadUnloadsAreRefusedWithAnError) {
  QuietLog quiet;
  LogCapture log;
  struct Case {
    const char* name;
    int buildIndex;
    const char* error;
  };
  engine->LoadScene(0);
  Step();
  const std::vector<Case> cases = {
      {"never loaded", 1, "scene not loaded"},
      {"no such index", 9, "scene not loaded"},
      {"the last loaded scene", 0, "last loaded scene"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto op = engine->UnloadSceneAsync(c.buildIndex);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->error(), c.error);
    Step();
    EXPECT_EQ(SceneNames(), Lines{"Menu"});
  }
  EXPECT_EQ(log.Count("UnloadSceneAsync"), 3);
  EXPECT_NE(Make("StillHasAScene")->scene(), nullptr);
}

TEST_F(SceneTest, SetActiveSceneRaisesAChangeOnlyWhenItChanges) {
  LoadBoth();
  Scene* menu = engine->GetSceneByBuildIndex(0);
  Scene* range = engine->GetSceneByBuildIndex(1);
  EXPECT_TRUE(engine->SetActiveScene(menu));  // already active
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(engine->SetActiveScene(range));
  EXPECT_EQ(seen, Lines{"Menu>Range"});
  EXPECT_TRUE(engine->SetActiveScene(range));
  EXPECT_EQ(seen, Lines{"Menu>Range"});
  EXPECT_FALSE(engine->SetActiveScene(nullptr));
  // Neither null nor the scene of the kept objects can be made active; both are refused and Range
  // stays.
  EXPECT_FALSE(engine->SetActiveScene(engine->KeptScene()));
  EXPECT_EQ(engine->GetActiveScene(), range);
  EXPECT_EQ(Make("Fresh")->scene(), range);
}

TEST_F(SceneTest, BadLoadsReportAnErrorAndChangeNothing) {
  QuietLog quiet;
  LogCapture log;
  Object* old = Make("Old");
  Rec(old);
  struct Case {
    const char* name;
    std::function<std::shared_ptr<AsyncOperation>()> load;
    const char* error;  // a fragment of the operation's error
  };
  const std::vector<Case> cases = {
      {"index past the build list", [&] { return engine->LoadScene(3); }, "no scene with build index 3"},
      {"negative index", [&] { return engine->LoadScene(-1, LoadSceneMode::Additive); }, "build index -1"},
      {"builder failure", [&] { return engine->LoadScene(2); }, "missing template 'targets/plate.json'"},
      {"async, bad index", [&] { return engine->LoadSceneAsync(7); }, "no scene with build index 7"},
      {"async, builder failure", [&] { return engine->LoadSceneAsync(2); }, "missing template"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    auto op = c.load();
    // A successful asynchronous load takes three frames, so two are enough here only if a failing
    // one ends early.
    Step(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(op->error().find(c.error), std::string::npos) << op->error();
    EXPECT_TRUE(log.Contains(c.error));
    EXPECT_EQ(log.Lines().at(0).level, LogLevel::Error);
    EXPECT_EQ(SceneNames(), Lines{"Untitled"});
    EXPECT_EQ(FindObject("Old"), old);
    EXPECT_EQ(FindObject("Half"), nullptr);
  }
  const Lines hooks = Take();
  // Half had a Recorder when its builder failed, so a count of zero means the hooks of built
  // objects are held back until the builder has succeeded.
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "Half.OnCreate"), 0);
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "Old.OnDestroy"), 0);

  engine->SetSceneBuilder(nullptr);
  auto op = engine->LoadScene(0);
  // With no builder the error is set by the call itself; no Step is needed.
  EXPECT_EQ(op->error(), "no scene builder is set");
}

TEST_F(SceneTest, LoadSceneNowBuildsAndActivatesAtOnce) {
  Scene* scene = engine->LoadSceneNow("Workbench", [](Scene&) {
    Object* bench = Make("Bench");
    Rec(bench);
    Rec(Make("Vice", bench));
    return std::string();
  });
  ASSERT_NE(scene, nullptr);
  // The hooks run inside the call, without a Step, and the parent gets both of its hooks before
  // the child gets its first.
  EXPECT_EQ(Take(), (Lines{"Bench.OnCreate", "Bench.OnEnable", "Vice.OnCreate", "Vice.OnEnable"}));
  EXPECT_EQ(engine->GetActiveScene(), scene);
  EXPECT_EQ(seen, Lines{"Untitled>Workbench"});

  QuietLog quiet;
  std::string error;
  EXPECT_EQ(engine->LoadSceneNow(
                "Bad", [](Scene&) { return std::string("no bench"); }, LoadSceneMode::Single, &error),
            nullptr);
  EXPECT_EQ(error, "no bench");
  EXPECT_EQ(engine->GetActiveScene(), scene);
}

// Objects that scene hooks create while their scene unloads must not be freed with it unseen.
TEST_F(SceneTest, ObjectsMadeWhileAScenesUnloadsAreNotLost) {
  for (LoadSceneMode mode : {LoadSceneMode::Single, LoadSceneMode::Additive}) {
    SCOPED_TRACE(mode == LoadSceneMode::Single ? "replaced by a single load" : "unloaded");
    LoadBoth();
    for (Recorder* r : FindAll<Recorder>()) {
      // Debris gets a Recorder without an action, so destroying it makes no further debris.
      r->action = [](std::string_view hook) {
        if (hook == "OnDestroy") Rec(Make("Debris"));
      };
    }
    if (mode == LoadSceneMode::Single)
      engine->LoadScene(1);
    else
      engine->UnloadSceneAsync(0);
    // The first frame carries out the load or unload; the others give the debris time to start and
    // update.
    Step(3);
    // Wherever the debris went, every Recorder the engine still knows is alive and updating.
    for (Recorder* r : FindAll<Recorder>(true)) EXPECT_GT(r->updates, 0) << r->Label();
    EXPECT_FALSE(FindAll<Recorder>().empty());
    // Recorders still carrying the action would make new debris during the reload below and spill
    // into the next round or the teardown.
    for (Recorder* r : FindAll<Recorder>(true)) r->action = nullptr;
    engine->LoadScene(0);
    Step();
  }
}

// An unload asked for in a frame whose single load replaces that scene finishes with the load.
TEST_F(SceneTest, PendingUnloadOfAReplacedSceneIsDone) {
  LoadBoth();
  std::shared_ptr<AsyncOperation> unload;
  Recorder* menu = FindObject("Menu")->GetComponent<Recorder>();
  menu->action = [&](std::string_view hook) {
    // The operation doubles as a flag: once it is set, later updates ask for nothing more.
    if (hook != "OnUpdate" || unload) return;
    unload = engine->UnloadSceneAsync(1);
    // The single load replaces Range too, so the unload asked for a moment ago finds its scene
    // already gone. It must still report done, or a caller waiting on it would wait for ever.
    engine->LoadScene(0);
  };
  Step(3);
  ASSERT_NE(unload, nullptr);
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(SceneNames(), Lines{"Menu"});
}

}  // namespace
}  // namespace tr::test
