// The scene check at load: the names components want against everything loaded at that moment.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/RequiredNames.h"
#include "platform/core/Tracked.h"
#include "tests/platform/core/TestEngine.h"

namespace tr::test {
namespace {

// Carries a name of the kind "label".
class Label : public Component, public Tracked<Label> {
 public:
  std::string label;
};

// Wants the labels listed in its field.
class Wanter : public Component {
 public:
  std::vector<std::string> labels;
};

// Wants one fixed label, whatever its fields say.
class Door : public Component {};

// Registers two kinds of name and the wants of two components, then loads small scenes and
// compares the warnings. A kind supplies a probe that answers whether a name is loaded, and a want
// is a pair of kind and name. The probe counters show how often the check looked at the loaded
// objects.
class RequiredNamesTest : public EngineTest {
 protected:
  RequiredNamesTest() {
    // Kinds and wants are static state that outlives an engine, so they are cleared before and
    // after each test. The kind functions also capture this, and must not remain once the fixture
    // is gone.
    RequiredNames::Clear();
    ComponentRegistry::Register<Wanter>("Wanter");
    ComponentRegistry::Register<Door>("Door");
    RequiredNames::AddKind("label", "a label", [this] {
      // Counts how often a probe is built, not how many names it is asked about.
      ++probesMade;
      return RequiredNames::AmongLoaded(&Label::label)();
    });
    RequiredNames::AddKind("other", "another thing", [this] {
      ++otherProbesMade;
      return RequiredNames::Probe([](std::string_view) { return false; });
    });
    RequiredNames::DeclareFromFields<Wanter>([](const Wanter& w, RequiredNames::Needs& needs) {
      // Pushes each wanted name as it stands, repeats included. Merging them into one warning is
      // left to the check.
      for (const std::string& l : w.labels) needs.push_back({"label", l});
    });
    RequiredNames::Declare<Door>({{"label", "door"}});
  }
  ~RequiredNamesTest() override { RequiredNames::Clear(); }

  // A scene of objects, each made by one entry; mode as given.
  Scene* Load(const std::string& name, std::vector<std::function<void()>> objects,
              LoadSceneMode mode = LoadSceneMode::Single) {
    return engine->LoadSceneNow(
        name,
        [&](Scene&) {
          for (auto& make : objects) make();
          return std::string();
        },
        mode);
  }
  static std::function<void()> Labelled(std::string label, bool active = true) {
    // The label is captured by value because the entry runs later, inside Load, when the argument
    // of Labelled no longer exists.
    return [label = std::move(label), active] {
      Object* o = Make("Labelled " + label);
      o->AddComponent<Label>()->label = label;
      o->SetActive(active);
    };
  }
  static std::function<void()> Wanting(std::vector<std::string> labels) {
    return [labels = std::move(labels)] { Make("Wanting")->AddComponent<Wanter>()->labels = labels; };
  }
  // Keeps warnings alone, in log order, so lines of other levels cannot upset the comparison.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
      if (line.level == LogLevel::Warning) out.push_back(line.text);
    return out;
  }

  QuietLog quiet;
  LogCapture log;
  int probesMade = 0;
  int otherProbesMade = 0;
};

TEST_F(RequiredNamesTest, EachMissingNameIsOneLineNamingTheSceneTheComponentAndTheName) {
  Load("yard", {Labelled("gate"), Wanting({"gate", "shed"}), Wanting({"shed"}), Wanting({"shed", "well"}),
                [] { Make("Door")->AddComponent<Door>(); }});
  // Six wants are made: gate once, shed three times, well once and door once. Gate is found and
  // the three for shed become one line, which leaves three lines in the order of first asking.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{
                            "Scene 'yard': Wanter wants a label named 'shed', and none is loaded",
                            "Scene 'yard': Wanter wants a label named 'well', and none is loaded",
                            "Scene 'yard': Door wants a label named 'door', and none is loaded",
                        }));
  EXPECT_EQ(probesMade, 1) << "one probe per kind and scene, however many names are asked";
  EXPECT_EQ(otherProbesMade, 0) << "a kind nobody asks about is not looked at";
}

TEST_F(RequiredNamesTest, ANameCountsWhereverItIsLoaded) {
  using M = LoadSceneMode;
  struct Case {
    const char* what;
    std::vector<std::function<void()>> first;
    bool keepFirst;  // the first scene's objects are kept across loads
    M secondMode;
    std::vector<std::function<void()>> second;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"on an inactive object of the same scene",
       {},
       false,
       M::Additive,
       {Labelled("gate", false), Wanting({"gate"})},
       {}},
      {"in a scene loaded before", {Labelled("gate")}, false, M::Additive, {Wanting({"gate"})}, {}},
      {"kept across loads", {Labelled("gate")}, true, M::Single, {Wanting({"gate"})}, {}},
      {"gone with the scene it was in",
       {Labelled("gate")},
       false,
       M::Single,
       {Wanting({"gate"})},
       {"Scene 'second': Wanter wants a label named 'gate', and none is loaded"}},
      {"only in a scene loaded later is not there yet",
       {Wanting({"gate"})},
       false,
       M::Additive,
       {Labelled("gate")},
       {"Scene 'first': Wanter wants a label named 'gate', and none is loaded"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old engine goes before the new one is built, so the two never exist together. The kinds
    // and wants registered by the fixture stay in force across the change.
    engine.reset();
    engine = std::make_unique<Engine>(EngineConfig{.headless = true});
    log.Clear();
    Scene* first = Load("first", c.first);
    ASSERT_NE(first, nullptr);
    // Must happen between the two loads: a Single load drops the first scene's objects unless they
    // were kept by then.
    if (c.keepFirst)
      for (Object* root : first->GetRootObjects()) KeepAcrossLoads(root);
    ASSERT_NE(Load("second", c.second, c.secondMode), nullptr);
    // Covers both loads. In the last case the warning comes from the first load, and the additive
    // second load adds none, since gate is there by then.
    EXPECT_EQ(Warnings(), c.warnings);
  }
}

TEST_F(RequiredNamesTest, EveryLoadIsCheckedOnItsOwnAndAWantlessSceneAsksNothing) {
  Load("first", {Wanting({"gate"})});
  Load("second", {Labelled("gate"), Wanting({"gate"})});
  Load("third", {Labelled("well")});
  EXPECT_EQ(Warnings(),
            std::vector<std::string>{"Scene 'first': Wanter wants a label named 'gate', and none is loaded"});
  // The first and second scenes build one probe each. The third has a label but wants nothing, so
  // it builds none.
  EXPECT_EQ(probesMade, 2);
}

}  // namespace
}  // namespace tr::test
