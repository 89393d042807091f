// The loading unit: the first start behind the bar, and the switches between the menu and the game
// scene, which never overlap and never leave the engine without an active scene.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/res/Templates.h"
#include "shell/BackKey.h"
#include "shell/MainLoadingUnit.h"
#include "shell/ObjectPersistence.h"
#include "tests/support/GameHarness.h"

namespace tenring::test {
namespace {

// Counts the starts of each scene's content, by object name.
class StartProbe : public tr::Component {
 public:
  // Static, so the counts outlive the components and the scenes they were loaded with. A name that
  // never started reads as 0 through operator[].
  static inline std::map<std::string, int> starts;
  void OnStart() override { ++starts[object().name()]; }
};

// The type written here must match the name Boot registers for StartProbe. The object name is
// pasted in unescaped.
std::string Content(const std::string& name) {
  return R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": "StartProbe"}]}]})";
}

class LoadingUnit : public ::testing::Test {
 protected:
  // The loading scene's unit, with the given least time and additive scenes (by name).
  void Boot(float timeLoading, const std::vector<std::string>& additive) {
    // Assigning alone would build the new harness before the old one is destroyed, so two engines
    // would exist for a moment.
    harness.reset();  // one engine at a time
    harness = std::make_unique<GameHarness>();
    // Registration has to come before any scene is loaded, because the scene files name this type.
    tr::ComponentRegistry::Register<StartProbe>("StartProbe");
    // These statics outlive the engine. Without clearing them, a second Boot in the same test
    // would count the menu's start as 2 instead of 1 and find kept objects of an engine that is
    // gone.
    StartProbe::starts.clear();
    ObjectPersistence::keptObjects.clear();
    // The view and the bar are bound by id to the unit's own children, so they live and move with
    // the unit when the loading scene is unloaded.
    nlohmann::json unitObject = {
        {"name", "Loading unit"},
        {"components",
         {{{"type", "UniquePersistentObject"}},
          {{"type", "MainLoadingUnit"},
           {"fields",
            {{"sceneLoading", "loading"},
             {"sceneMain", "menu"},
             {"sceneGame", "game"},
             {"scenesAdditive", additive},
             {"loadingView", {{"ref", "view"}}},
             {"loadProgressImage", {{"ref", "bar"}}},
             {"timeLoading", timeLoading}}}}}},
        {"children",
         {{{"name", "View"},
           {"id", "view"},
           {"children", {{{"name", "Bar"}, {"id", "bar"}, {"components", {{{"type", "Image"}}}}}}}}}}};
    files = {{"scenes/loading.json", nlohmann::json{{"objects", {unitObject}}}.dump()},
             {"scenes/range_a.json", Content("A")},
             {"scenes/range_b.json", Content("B")},
             {"scenes/menu.json", Content("Menu")},
             {"scenes/game.json", Content("Game")}};
    // The unit names its scenes: this order differs from the shipped one on purpose.
    H().engine().SetBuildList({"scenes/menu.json", "scenes/range_a.json", "scenes/loading.json",
                               "scenes/game.json", "scenes/range_b.json"});
    // The text is looked up when a scene is built, not when Boot runs, so a test can replace an
    // entry afterwards, as long as that scene has not been loaded yet.
    H().engine().SetSceneBuilder([this](tr::Scene&, const std::string& path) {
      return tr::Templates::BuildSceneFromJson(nlohmann::json::parse(files.at(path)), path);
    });
    ASSERT_NE(H().LoadScene("loading"), nullptr);
    unit = MainLoadingUnit::Instance();
    ASSERT_NE(unit, nullptr);
    H().Step();  // its start
  }
  bool Loaded(const char* name) {
    tr::Scene* s = H().engine().GetSceneByBuildIndex(H().BuildIndex(name));
    return s && s->isLoaded();
  }
  bool Active(const char* name) {
    tr::Scene* s = H().engine().GetActiveScene();
    return s && s->buildIndex() == H().BuildIndex(name);
  }
  // Steps until the unit is idle, checking every frame that some scene is active.
  int Settle(int limit = 600) {
    int frames = 0;
    // The limit turns a switch that never ends into a failed check rather than a hang. At 60
    // frames a second 600 frames are 10 seconds, well above the longest wait used here, 1.5
    // seconds or 90 frames.
    while (unit->switching() && frames < limit) {
      H().Step();
      ++frames;
      EXPECT_NE(H().engine().GetActiveScene(), nullptr) << "frame " << frames;
    }
    return frames;
  }
  // A missing image gives -1, which lies outside the range of a fill and so fails the comparisons.
  float Fill() { return unit->loadProgressImage ? unit->loadProgressImage->fillAmount : -1.f; }

  GameHarness& H() { return *harness; }
  std::unique_ptr<GameHarness> harness;
  std::map<std::string, std::string> files;
  // Belongs to the booted engine: the next Boot destroys it and sets this pointer anew, so a copy
  // must not be kept across that call.
  MainLoadingUnit* unit = nullptr;
};

TEST_F(LoadingUnit, TheFirstStartLoadsTheScenesInTurnThenTheMenuAndTakesAtLeastTimeLoading) {
  struct Case {
    const char* what;
    float timeLoading;
    std::vector<std::string> additive;
  };
  for (const Case& c :
       {Case{"shorter than the loads", 0.f, {"range_a", "range_b"}},
        Case{"longer than the loads", 1.5f, {"range_a", "range_b"}}, Case{"no additive scenes", 0.5f, {}}}) {
    SCOPED_TRACE(c.what);
    Boot(c.timeLoading, c.additive);
    EXPECT_TRUE(unit->loadingView->activeSelf());
    EXPECT_TRUE(unit->switching());
    const int frames = Settle();
    EXPECT_TRUE(Active("menu"));
    EXPECT_FALSE(Loaded("loading")) << "the loading scene is unloaded";
    EXPECT_EQ(MainLoadingUnit::Instance(), unit) << "the unit survives its scene";
    EXPECT_FALSE(unit->loadingView->activeSelf());
    // The operations list has to be empty once the unit is idle, with nothing left over for the
    // next switch.
    EXPECT_TRUE(unit->visualOperations.empty());
    for (const auto& name : c.additive) EXPECT_TRUE(Loaded(name.c_str())) << name;
    EXPECT_EQ(StartProbe::starts["Menu"], 1);
    // Each additive load takes asyncLoadFrames (3) frames, one after the other; the least time
    // only adds a wait when it is longer.
    const double seconds = frames / 60.0;
    if (c.timeLoading > 0.f) {
      EXPECT_GE(seconds, c.timeLoading);
    } else {
      // For two additive scenes this allows 3 * 2 + 6 = 12 frames; the 6 covers the menu load and
      // the steps around it.
      EXPECT_LE(frames, 3 * static_cast<int>(c.additive.size()) + 6);
    }
    // The slack of 0.25 seconds is 15 frames, so the 1.5 second case must end between frame 90 and
    // frame 105. Running the loads and the least time one after the other in full would use up
    // part of that slack.
    EXPECT_LE(seconds, c.timeLoading + 0.25);
  }
}

TEST_F(LoadingUnit, TheBarFillsOverTimeLoadingAndAtOnceWithNoTimeLeft) {
  Boot(1.f, {"range_a"});
  H().StepSeconds(0.5);
  // The tolerance of 0.05 is three frames at 60 a second, which leaves room for the frame Boot has
  // already stepped.
  EXPECT_NEAR(Fill(), 0.5f, 0.05f);
  Settle();
  Boot(0.f, {"range_a"});
  // Boot has stepped one frame, while range_a needs three to load, so the bar follows the time and
  // not the progress of the loads.
  EXPECT_FLOAT_EQ(Fill(), 1.f);
}

TEST_F(LoadingUnit, SwitchesSwapMenuAndGameAndOverlappingOnesAreIgnored) {
  Boot(0.f, {"range_a"});
  unit->LoadGame();  // during the first start
  Settle();
  // The early request is dropped, not queued: even after the unit has become idle no game scene
  // has started.
  EXPECT_EQ(StartProbe::starts["Game"], 0) << "ignored while the first start ran";

  // All three calls come before the next frame. The first marks the unit as switching at once, and
  // that is what makes it ignore the other two.
  unit->LoadGame();
  unit->LoadGame();  // a second click
  unit->LoadMain();  // an Escape at once
  EXPECT_TRUE(unit->loadingView->activeSelf());
  EXPECT_FLOAT_EQ(Fill(), 0.f);
  EXPECT_FALSE(BackKey::Dispatch()) << "presses are dropped while a switch runs";
  Settle();
  EXPECT_TRUE(Active("game"));
  EXPECT_FALSE(Loaded("menu"));
  EXPECT_TRUE(Loaded("range_a")) << "the scenery stays";
  EXPECT_EQ(StartProbe::starts["Game"], 1) << "one game scene, not two";
  EXPECT_FALSE(unit->loadingView->activeSelf());

  unit->LoadMain();
  Settle();
  EXPECT_TRUE(Active("menu"));
  EXPECT_FALSE(Loaded("game"));
  // One start comes from the first load and one from the return, so the menu is built afresh and
  // not kept hidden during the game.
  EXPECT_EQ(StartProbe::starts["Menu"], 2);
}

TEST_F(LoadingUnit, TheGameOpensOverTheShopsScenery) {
  Boot(0.f, {"range_a", "range_b"});
  // Replaced after Boot but before LoadGame, so the game scene is built from this text. Its
  // controller passes the active role on to range_b.
  files["scenes/game.json"] =
      R"({"objects": [{"name": "Scenes", "components": [{"type": "GameScenesController",
          "fields": {"shopScene": "range_b", "locationScenes": ["range_a"]}}]}]})";
  Settle();
  unit->LoadGame();
  Settle();
  EXPECT_TRUE(Loaded("game"));
  EXPECT_TRUE(Active("range_b")) << "the game scene alone has nothing to show";
  // Waiting for the game to become the active scene would never end here, and Loaded is also true
  // of mere scenery; Settled tells the two apart.
  EXPECT_TRUE(MainLoadingUnit::Settled(H().BuildIndex("game"))) << "in, though not the active scene";
  EXPECT_FALSE(MainLoadingUnit::Settled(H().BuildIndex("range_a"))) << "loaded, never shown";
  unit->LoadMain();
  Settle();
  EXPECT_TRUE(Active("menu"));
}

TEST_F(LoadingUnit, AScenesNameMissingFromTheBuildListStopsTheStartWithOneLine) {
  Boot(0.f, {"range_a", "range_z"});
  // With the frame stepped in Boot this makes six, and range_a, listed first, would be in after
  // three. Its absence shows that range_z is looked up before any loading begins.
  H().Step(5);
  EXPECT_EQ(MainLoadingUnit::startError(), "MainLoadingUnit: the build list has no scene \"range_z\"");
  EXPECT_TRUE(H().engine().QuitRequested());
  EXPECT_FALSE(Loaded("range_a")) << "never a half-loaded game";
  EXPECT_FALSE(Loaded("menu"));
}

}  // namespace
}  // namespace tenring::test
