// The scenes kept loaded side by side: which one is active and shows its content, and the rule
// that keeps one copy of a persistent object.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/res/Templates.h"
#include "shell/GameScenesController.h"
#include "shell/ObjectPersistence.h"
#include "shell/SceneActivator.h"
#include "shell/UniquePersistentObject.h"
#include "tests/support/GameHarness.h"

namespace tenring::test {
namespace {

// Counts the hooks that reach it.
class HookProbe : public tr::Component {
 public:
  // The counters are static, so probes in every scene and from earlier tests add to the same two
  // numbers. A test that reads them has to zero them before it loads a scene.
  static inline int enables = 0, starts = 0;
  void OnEnable() override { ++enables; }
  void OnStart() override { ++starts; }
};

// Scene A holds the controller; B and C are "locations" with an activator over their content.
class SceneSwitching : public ::testing::Test {
 protected:
  void SetUp() override {
    tr::ComponentRegistry::Register<HookProbe>("HookProbe");
    // The list is static and outlives a test's engine, so entries left by an earlier test would
    // still be there when this one starts.
    ObjectPersistence::keptObjects.clear();
    // The controller's scene is itself the shop (build index 0). A location id is a position in
    // locationScenesIndices, not a build index: id 0 means scene b, id 1 means scene c.
    files = {{"a", R"({"objects": [{"name": "Scenes", "components": [{"type": "GameScenesController",
                        "fields": {"shopSceneIndex": 0, "locationScenesIndices": [1, 2]}}]}]})"},
             {"b", Location("B")},
             {"c", Location("C")},
             {"holder", R"({"objects": [{"name": "Holder", "components": [{"type": "UniquePersistentObject"},
                           {"type": "HookProbe"}]}]})"}};
    h.engine().SetBuildList({"a", "b", "c", "holder"});  // build indices 0 to 3
    // Replaces the builder set by EngineHarness, so scenes come from the texts in this map rather
    // than from asset files. The path passed in is the build list name, and files.at throws for
    // one that has no text.
    h.engine().SetSceneBuilder([this](tr::Scene&, const std::string& path) {
      return tr::Templates::BuildSceneFromJson(nlohmann::json::parse(files.at(path)), path);
    });
    h.engine().LoadScene(0);
    h.engine().LoadScene(1, tr::LoadSceneMode::Additive);
    h.engine().LoadScene(2, tr::LoadSceneMode::Additive);
    // The loads and the activators' first pass need these frames. The scene pointers below are
    // looked up after them.
    h.Step(2);
    a = h.engine().GetSceneByBuildIndex(0);
    c = h.engine().GetSceneByBuildIndex(2);
    scenes = GameScenesController::Instance();
    ASSERT_NE(scenes, nullptr);
  }
  // Both locations use the id "content", so the tests rely on each activator's ref finding the
  // object of its own scene.
  static std::string Location(const std::string& n) {
    return R"({"objects": [{"name": "Content )" + n + R"(", "id": "content"},
      {"name": "Activator", "components": [{"type": "SceneActivator", "fields": {"sceneObjects": [{"ref": "content"}]}}]}]})";
  }
  // Relies on FindObject passing over inactive objects: hidden content reads as absent although
  // its scene stays loaded.
  bool Shows(const char* content) { return tr::FindObject(content) != nullptr; }

  GameHarness h;
  std::map<std::string, std::string> files;
  tr::Scene *a = nullptr, *c = nullptr;
  GameScenesController* scenes = nullptr;
};

TEST_F(SceneSwitching, OnlyTheActiveScenesContentIsShown) {
  EXPECT_FALSE(Shows("Content B"));
  EXPECT_FALSE(Shows("Content C"));
  std::vector<int> announced;
  auto sub = scenes->OnActivateLocation().Subscribe([&](int id) { announced.push_back(id); });
  // Id 1 picks the second entry of {1, 2}, build index 2, which is scene c.
  scenes->ActivateLocation(1);
  h.Step();
  EXPECT_EQ(h.engine().GetActiveScene(), a) << "a location takes effect two frames on";
  h.Step();
  EXPECT_EQ(h.engine().GetActiveScene(), c);
  EXPECT_TRUE(Shows("Content C"));
  EXPECT_FALSE(Shows("Content B"));
  EXPECT_EQ(announced, std::vector<int>{1});
  scenes->ActivateShop();
  EXPECT_EQ(h.engine().GetActiveScene(), a) << "the shop at once";
  EXPECT_FALSE(Shows("Content C"));
  scenes->ActivateShop();  // already active: nothing changes
  EXPECT_FALSE(Shows("Content C"));
  sub.Dispose();
}

TEST_F(SceneSwitching, ARangeWithoutALocationSceneLeavesTheActiveSceneWithOneLine) {
  std::vector<int> announced;
  auto sub = scenes->OnActivateLocation().Subscribe([&](int id) { announced.push_back(id); });
  // The list has two entries, so ids 0 and 1 are valid; 2 is one past the end and -1 lies below
  // it. Three frames outlast the two-frame switch, so a late change of scene would show.
  for (int id : {2, -1}) {
    scenes->ActivateLocation(id);
    h.Step(3);
    EXPECT_EQ(h.engine().GetActiveScene(), a);
    EXPECT_EQ(h.log().Count("no location scene for range " + std::to_string(id)), 1);
  }
  // Id 1 is now within the list but leads to build index 7, while the build list ends at 3. This
  // reaches the later check, on the scene rather than on the id.
  scenes->locationScenesIndices = {1, 7};  // 7: listed but not loaded
  scenes->ActivateLocation(1);
  h.Step(3);
  EXPECT_EQ(h.log().Count("is not loaded"), 1);
  EXPECT_TRUE(announced.empty());
  sub.Dispose();
}

TEST_F(SceneSwitching, ASecondPersistentObjectOfTheSameNameIsOffAtOnceAndGoneAtTheFrameEnd) {
  HookProbe::enables = HookProbe::starts = 0;
  h.engine().LoadScene(3, tr::LoadSceneMode::Additive);
  h.Step(2);
  ASSERT_EQ(HookProbe::starts, 1);
  tr::Object* first = tr::FindObject("Holder");
  EXPECT_TRUE(h.engine().IsKeptAcrossLoads(first));
  h.engine().LoadScene(3, tr::LoadSceneMode::Additive);  // the scene that holds it, loaded again
  h.Step();
  // UniquePersistentObject stands before HookProbe in the holder's component list, which lets it
  // switch the copy off first. With the order reversed the probe could be enabled before that.
  EXPECT_EQ(HookProbe::enables, 1) << "the copy is switched off before its other components are enabled";
  h.Step(2);
  EXPECT_EQ(HookProbe::starts, 1);
  // ObjectsNamed counts inactive objects too, so 1 proves that the copy is gone and not merely
  // switched off.
  EXPECT_EQ(h.ObjectsNamed("Holder"), 1) << "the copy is destroyed";
  EXPECT_EQ(tr::FindObject("Holder"), first);
  EXPECT_EQ(ObjectPersistence::keptObjects.size(), 1u);

  // Destroying through ObjectPersistence drops the entry from the list at once, before the next
  // frame runs. A null object is accepted and changes nothing.
  ObjectPersistence::Destroy(first);
  ObjectPersistence::Destroy(nullptr);
  EXPECT_TRUE(ObjectPersistence::keptObjects.empty());
  h.Step();
  EXPECT_EQ(tr::FindObject("Holder"), nullptr);
}

}  // namespace
}  // namespace tenring::test
