/*
 * Checks how scenes, templates and data assets are loaded from JSON into components, and how the
 * assets folder is found. The fixture writes small files to a temporary folder, registers the
 * types under the names the JSON uses and points Assets at that folder. Tests then load a scene or
 * instantiate a template in an engine harness and inspect the components, the error text or the
 * order of hooks. The component and asset types share one pattern: Fields pairs a JSON key with
 * the member it fills.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/ComponentRegistry.h"
#include "platform/res/Assets.h"
#include "platform/res/DataAsset.h"
#include "platform/res/Templates.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/ScopedEnv.h"

namespace {
using tr::test::EngineHarness;

enum class Mode { Slow, Fast };

struct Catalogue : tr::DataAsset {
  // Differs from the 70 in the test's file, so an asset whose fields were never read shows up.
  int coinForAds = 50;
  std::vector<std::string> names;
  void Fields(tr::FieldVisitor& f) override {
    f("coinForAds", coinForAds);
    f("names", names);
  }
};

// A plain struct with no base class: its Fields need not be virtual to be used for the elements of
// a vector.
struct Entry {
  std::string name;
  int cost = 0;
  void Fields(tr::FieldVisitor& f) {
    f("name", name);
    f("cost", cost);
  }
};

// A component with one field of every authored kind.
class Probe : public tr::Component {
 public:
  int count = 0;
  float speed = 0.f;
  bool flag = false;
  std::string label;
  glm::vec3 offset{0.f};
  tr::Color tint{1.f};
  glm::quat turn{1.f, 0.f, 0.f, 0.f};
  Mode mode = Mode::Slow;
  std::vector<int> numbers;
  std::vector<Entry> entries;
  tr::Ref<tr::Object> target;
  tr::Ref<Probe> other;
  tr::TemplateRef prefab;
  tr::AssetRef<Catalogue> catalogue;
  // The strings are the keys accepted under "fields" in JSON. A key not named here, such as the
  // misspelt "cuont" below, is reported as an unknown field.
  void Fields(tr::FieldVisitor& f) override {
    f("count", count);
    f("speed", speed);
    f("flag", flag);
    f("label", label);
    f("offset", offset);
    f("tint", tint);
    f("turn", turn);
    f("mode", mode);
    f("numbers", numbers);
    f("entries", entries);
    f("target", target);
    f("other", other);
    f("prefab", prefab);
    f("catalogue", catalogue);
  }
};

}  // namespace

// The names stand in the order of the enumerators and are the spellings accepted in JSON. The
// unnamed namespace is closed around this because a template of tr cannot be specialized inside
// it.
template <>
struct tr::EnumNames<Mode> {
  static constexpr std::array names{"Slow", "Fast"};
};

namespace {

class ResTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    root = std::filesystem::temp_directory_path() / ("tenring-res-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "templates");
    std::filesystem::create_directories(root / "data");
    // Both references in component "a" point forward, to ids that appear later under children, so
    // they can be resolved only once the whole tree is known.
    Write("templates/pair.json", R"({"root": {"name": "Pair", "position": [1, 2, 3], "scale": [2, 2, 2],
      "components": [{"type": "Probe", "id": "a", "fields": {"count": 7, "other": {"ref": "b"}, "target": {"ref": "kid"}}}],
      "children": [{"id": "kid", "name": "Kid", "components": [{"type": "Probe", "id": "b", "fields": {"label": "kid"}}]}]}})");
    Write("data/catalogue.json",
          R"({"type": "Catalogue", "fields": {"coinForAds": 70, "names": ["a", "b"]}})");
    // The names given here are those that "type" refers to in the JSON.
    tr::ComponentRegistry::Register<Probe>("Probe");
    tr::AssetCache::Register<Catalogue>("Catalogue");
    tr::Assets::SetRoot(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the next line reads it. The folder must already exist.
  void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

  std::filesystem::path root;
};

TEST_F(ResTest, EveryFieldKindLoadsFromJson) {
  EngineHarness h;
  // Set again once the harness exists, so the relative paths in the JSON lead to this test's
  // folder whatever root was set before.
  tr::Assets::SetRoot(root);
  std::string error;
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [
    {"id": "o", "name": "Holder", "components": [{"type": "Probe", "id": "p", "fields": {
      "count": 3, "speed": 1.5, "flag": true, "label": "hi", "offset": [1, 2, 3], "tint": "#FF000080",
      "turn": [0, 90, 0], "mode": "Fast", "numbers": [4, 5], "entries": [{"name": "x", "cost": 9}],
      "target": {"ref": "o"}, "other": {"ref": "p"}, "prefab": "templates/pair.json", "catalogue": "data/catalogue.json"}}]}]})",
                              &error))
      << error;
  auto* p = tr::FindFirst<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
  // The last two hex digits are the alpha: 0x80 is 128 of 255.
  EXPECT_NEAR(p->tint.a, 128.f / 255.f, 1e-6);
  // The three numbers are Euler angles in degrees: a turn of 90 about Y takes +Z to +X.
  EXPECT_NEAR((p->turn * glm::vec3(0, 0, 1)).x, 1.f, 1e-5);
  EXPECT_EQ(p->mode, Mode::Fast);
  EXPECT_EQ(p->numbers, (std::vector<int>{4, 5}));
  ASSERT_EQ(p->entries.size(), 1u);
  EXPECT_EQ(p->entries[0].cost, 9);
  // The component refers to its own object and, below, to itself, so ids must be known before the
  // fields that use them are resolved.
  EXPECT_EQ(p->target.Get(), &p->object());
  EXPECT_EQ(p->other.Get(), p);
  EXPECT_EQ(p->prefab.path, "templates/pair.json");
  ASSERT_TRUE(p->catalogue);
  EXPECT_EQ(p->catalogue->coinForAds, 70);
  // One shared instance per asset path.
  EXPECT_EQ(tr::AssetCache::Get<Catalogue>("data/catalogue.json").get(), p->catalogue.get());
}

TEST_F(ResTest, BadContentNamesFileObjectFieldAndExpectation) {
  struct Case {
    const char* json;
    // A part of the message, looked for anywhere in it, so the wording around it may change.
    const char* expected;
  } cases[] = {
      {R"({"objects": [{"name": "A",}]})", "byte"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"cuont": 1}}]}]})",
       "'A' components[0] Probe: unknown field 'cuont'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": "x"}}]}]})",
       "field 'count': expected an integer"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mode": "Medium"}}]}]})",
       "expected one of Slow, Fast"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": {"ref": "missing"}}}]}]})",
       "field 'target': expected a reference to an existing id"},
      {R"({"objects": [{"id": "d", "name": "A"}, {"id": "d", "name": "B"}]})", "duplicate id 'd'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"prefab": "templates/none.json"}}]}]})",
       "cannot read"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"entries": [{"name": 3}]}}]}]})",
       "field 'entries'[0] field 'name': expected a string"},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "field 'position': expected [x, y, z]"},
      {R"({"things": []})", "expected a scene"},
  };
  for (const auto& c : cases) {
    // A new harness for each case keeps objects of one failed load from being counted in the next.
    EngineHarness h;
    tr::Assets::SetRoot(root);
    std::string error;
    EXPECT_EQ(h.LoadSceneJson(c.json, &error), nullptr) << c.json;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << "\n  gave: " << error;
    // Nothing of a failed scene is left behind.
    EXPECT_EQ(tr::FindAll<Probe>(true).size(), 0u) << c.json;
  }
}

TEST_F(ResTest, TemplateCopyPoseAndInnerReferences) {
  EngineHarness h;
  tr::Assets::SetRoot(root);
  tr::Object* parent = tr::CreateObject("Parent");
  parent->transform().SetPosition({10, 0, 0});

  // Without the third argument the copy drops the template's own pose, here position (1, 2, 3) and
  // scale 2, and sits exactly on its parent at (10, 0, 0).
  tr::Object* reset = tr::Templates::Instantiate("templates/pair.json", &parent->transform());
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->transform().localPosition(), glm::vec3(0.f));
  EXPECT_EQ(reset->transform().localScale(), glm::vec3(1.f));
  EXPECT_EQ(reset->transform().position(), glm::vec3(10, 0, 0));

  // Passing true keeps the template's position and scale as local values under the parent.
  tr::Object* kept = tr::Templates::Instantiate("templates/pair.json", &parent->transform(), true);
  EXPECT_EQ(kept->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(kept->transform().localScale(), glm::vec3(2.f));

  // References inside the copy point into the copy, not into the template or the other copy.
  auto* outer = kept->GetComponent<Probe>();
  auto* inner = kept->transform().Find("Kid")->object().GetComponent<Probe>();
  EXPECT_EQ(outer->count, 7);
  EXPECT_EQ(outer->other.Get(), inner);
  EXPECT_EQ(outer->target.Get(), &inner->object());
  EXPECT_TRUE(inner->isActiveAndEnabled());

  // Copying a live object remaps the same way.
  tr::Object* again = tr::Templates::Instantiate(*kept);
  auto* againOuter = again->GetComponent<Probe>();
  EXPECT_EQ(againOuter->other.Get(), again->transform().Find("Kid")->object().GetComponent<Probe>());
}

struct Order : tr::Component {
  // Shared by the instances and dereferenced without a check, so a test must point it at a vector
  // before a hook can run.
  static inline std::vector<std::string>* log = nullptr;
  void OnCreate() override { log->push_back("create " + name()); }
  void OnEnable() override { log->push_back("enable " + name()); }
};

TEST_F(ResTest, CopyRunsHooksOnceParentFirst) {
  std::vector<std::string> events;
  Order::log = &events;
  tr::ComponentRegistry::Register<Order>("Order");
  Write("templates/order.json", R"({"root": {"name": "R", "components": [{"type": "Order"}],
    "children": [{"name": "C", "components": [{"type": "Order"}]}]}})");
  EngineHarness h;
  tr::Assets::SetRoot(root);
  // Loading ahead of time lets the test look at the log between reading the template and making
  // the first copy.
  ASSERT_TRUE(tr::Templates::Preload("templates/order.json"));
  EXPECT_TRUE(events.empty()) << "the template itself sees no hooks";
  tr::Templates::Instantiate("templates/order.json");
  // An object is created and enabled before its child is created, so the calls are not grouped
  // into all creates and then all enables.
  EXPECT_EQ(events, (std::vector<std::string>{"create R", "enable R", "create C", "enable C"}));

  // A disabled component is copied disabled: created, never enabled.
  events.clear();
  Write("templates/off.json",
        R"({"root": {"name": "R", "components": [{"type": "Order", "enabled": false}]}})");
  tr::Object* copy = tr::Templates::Instantiate("templates/off.json");
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->GetComponent<Order>()->enabled());
  EXPECT_EQ(events, (std::vector<std::string>{"create R"}));
}

TEST(AssetsRoot, FlagThenEnvironmentThenBesideExecutable) {
  namespace fs = std::filesystem;
  // The assets folder stands two levels above the one holding the executable, so the search has to
  // climb from bin/app. The executable itself is never made; its path is enough.
  const fs::path base = fs::temp_directory_path() / ("tenring-root-" + std::to_string(::getpid()));
  fs::create_directories(base / "bin" / "app");
  fs::create_directories(base / "assets" / "scenes");
  std::ofstream(base / "assets" / "scenes" / "build.json") << R"({"scenes": []})";
  const std::string exe = (base / "bin" / "app" / "tenring").string();

  const tr::test::ScopedEnv assets("TENRING_ASSETS", nullptr);  // put back for the tests after
  auto found = tr::Assets::FindRoot("", exe);
  ASSERT_TRUE(found) << found.error;
  // Both sides are normalised, since one folder can be spelt in several ways, for instance through
  // a symbolic link.
  EXPECT_EQ(fs::weakly_canonical(*found.value), fs::weakly_canonical(base / "assets"));

  ::setenv("TENRING_ASSETS", (base / "nowhere").c_str(), 1);
  // A variable that names a missing folder is an error that mentions the variable; the search does
  // not fall back to the folder near the executable, though that one would be found.
  EXPECT_NE(tr::Assets::FindRoot("", exe).error.find("TENRING_ASSETS"), std::string::npos);
  // The variable still holds the bad path here, so this shows that the flag is taken before it is
  // looked at.
  EXPECT_TRUE(tr::Assets::FindRoot((base / "assets").string(), exe)) << "the flag wins";
  ::unsetenv("TENRING_ASSETS");
  // With no flag, no variable and nothing near the executable, the message tells the user about
  // the flag.
  EXPECT_NE(tr::Assets::FindRoot("", "/nonexistent/tenring").error.find("--assets"), std::string::npos);
  fs::remove_all(base);
}

}  // namespace
