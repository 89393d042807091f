// Finding components and objects: by type, by tag, by name, by path; order and activity rules.
#include "tests/platform/core/TestEngine.h"

namespace tr::test {
namespace {

class FindTest : public EngineTest {
 protected:
  // Extra is loaded before anything is made in the first scene, so scene order and creation
  // order disagree; B is made before A but A is moved first among the roots.
  FindTest() {
    // X is the oldest object here, but its scene was loaded second, so the searches list it after
    // those of the first scene.
    engine->LoadSceneNow(
        "Extra",
        [](Scene&) {
          Object* x = Make("X");
          x->SetTag("Target");
          Rec(x, "x");
          return std::string();
        },
        LoadSceneMode::Additive);
    b = Make("B");
    // A disabled component on an active object, which the searches still have to find.
    Rec(b, "b")->SetEnabled(false);
    a = Make("A");
    a->SetTag("Target");
    // Puts A before B in the hierarchy although B was made first; a search by creation order would
    // give b before a.
    a->transform().SetAsFirstSibling();
    Rec(a, "a");
    Rec(Make("A1", a), "a1");
    hidden = Make("Hidden", a);
    // Carries the tag of A and X, so a tag search that counted inactive objects would return it
    // too.
    hidden->SetTag("Target");
    Rec(hidden, "h");
    hidden->SetActive(false);
    Object* k = Make("K");
    Rec(k, "k");
    // Takes K out of the order of the scenes, so it comes last in the searches.
    KeepAcrossLoads(k);
  }
  static std::vector<std::string> Labels(const std::vector<Recorder*>& found) {
    std::vector<std::string> out;
    for (auto* r : found) out.push_back(r->Label());
    return out;
  }
  static std::vector<std::string> Names(const std::vector<Object*>& found) {
    std::vector<std::string> out;
    for (auto* o : found) out.push_back(o->name());
    return out;
  }
  Object* a = nullptr;
  Object* b = nullptr;
  Object* hidden = nullptr;
};

// A component type that no object here has, for the results of a search without a match.
struct Absent : Component {};

TEST_F(FindTest, FindAllGoesBySceneLoadOrderThenHierarchyThenKeptObjects) {
  EXPECT_EQ(Labels(FindAll<Recorder>()), (Lines{"a", "a1", "b", "x", "k"}));
  // Including inactive objects adds h at its place in the tree, after its sibling a1 and before
  // the next root.
  EXPECT_EQ(Labels(FindAll<Recorder>(true)), (Lines{"a", "a1", "h", "b", "x", "k"}));
  EXPECT_TRUE(FindAll<Absent>(true).empty());
  // Base-class queries see every derived component.
  EXPECT_EQ(FindAll<Component>(true).size(), 6u);
}

TEST_F(FindTest, FindFirstLooksOnlyAtActiveObjects) {
  EXPECT_EQ(FindFirst<Recorder>()->Label(), "a");
  a->SetActive(false);
  // Turning A off takes its child A1 out as well, so B is the first active object left.
  EXPECT_EQ(FindFirst<Recorder>()->Label(), "b");  // a disabled component on an active object counts
  EXPECT_EQ(FindFirst<Absent>(), nullptr);
}

TEST_F(FindTest, TagsAndNamesMatchActiveObjectsOnly) {
  EXPECT_EQ(FindWithTag("Target"), a);
  EXPECT_EQ(Names(FindAllWithTag("Target")), (Lines{"A", "X"}));
  EXPECT_EQ(FindWithTag("Nothing"), nullptr);
  EXPECT_EQ(b->tag(), "Untagged");
  EXPECT_TRUE(a->CompareTag("Target"));
  EXPECT_EQ(FindObject("X")->name(), "X");
  EXPECT_EQ(FindObject("Hidden"), nullptr);
  // Kept objects are found by name just like those in a scene.
  EXPECT_EQ(FindObject("K")->name(), "K");
  a->SetActive(false);
  // With A off, the next active holder of the tag is in the other scene.
  EXPECT_EQ(FindWithTag("Target")->name(), "X");
}

TEST_F(FindTest, DestroyedThingsAreNotFound) {
  DestroyNow(a);
  // A1 and Hidden went with A, so three Recorders are left even with inactive objects included.
  EXPECT_EQ(Labels(FindAll<Recorder>(true)), (Lines{"b", "x", "k"}));
  EXPECT_EQ(FindWithTag("Target")->name(), "X");
}

using FindByNameTest = EngineTest;

TEST_F(FindByNameTest, FindFollowsPathsOfDirectChildren) {
  Object* root = Make("Root");
  Object* arm = Make("Arm", root);
  Object* hand = Make("Hand", arm);
  Object* finger = Make("Finger", hand);
  Object* leg = Make("Leg", root);
  Object* foot = Make("Foot", leg);
  leg->SetActive(false);
  Make("Arm", root);  // a later namesake is never found
  // A path starts at the children of Root, one name for each level. Hand is a grandchild and Root
  // is the start itself, so neither is found by its bare name. An empty path or an empty part, as
  // in Arm//Hand, matches nothing. Leg/Foot is found although Leg is inactive.
  struct Case {
    const char* path;
    Object* expected;
  };
  const std::vector<Case> cases = {
      {"Arm", arm},       {"Arm/Hand/Finger", finger}, {"Leg/Foot", foot}, {"Hand", nullptr},
      {"", nullptr},      {"Arm/Nope", nullptr},       {"Root", nullptr},  {"Arm//Hand", nullptr},
      {"Arm/Hand", hand},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Transform* t = root->transform().Find(c.path);
    EXPECT_EQ(t ? &t->object() : nullptr, c.expected);
  }
}

TEST_F(FindByNameTest, FindDeepIsDepthFirstAndCanSkipInactive) {
  Object* root = Make("Root");
  Object* arm = Make("Arm", root);
  // This twin lies three levels down in the first branch and the other is a direct child of Root.
  // Depth first reaches this one first; a search level by level would return the other.
  Object* deepTwin = Make("Twin", Make("Hand", arm));
  Make("Twin", root);
  Object* leg = Make("Leg", root);
  Object* foot = Make("Foot", leg);
  // Foot is not switched off itself, but it is inactive through its parent, so the active-only
  // search skips it too.
  leg->SetActive(false);
  struct Case {
    const char* name;
    bool includeInactive;
    Object* expected;
  };
  // Root is not found by its own name, because the search begins with the children.
  const std::vector<Case> cases = {
      {"Twin", true, deepTwin}, {"Foot", true, foot},    {"Foot", false, nullptr},
      {"Leg", false, nullptr},  {"Root", true, nullptr}, {"Arm", false, arm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.includeInactive ? " incl. inactive" : " active only"));
    Transform* t = root->transform().FindDeep(c.name, c.includeInactive);
    EXPECT_EQ(t ? &t->object() : nullptr, c.expected);
  }
}

TEST_F(FindByNameTest, ComponentLookupsUpAndDownTheTree) {
  Object* root = Make("Root");
  Object* mid = Make("Mid", root);
  Object* leaf = Make("Leaf", mid);
  Object* off = Make("Off", root);
  Recorder* midRec = Rec(mid);
  Recorder* offRec = Rec(off);
  Recorder* leafRec = Rec(leaf);
  off->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), midRec);
  // The search upwards starts with the object itself, so the leaf's own component wins over the
  // one on Mid.
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), leafRec);
  EXPECT_EQ(leaf->GetComponent<Recorder>(), leafRec);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 3u);
  // The result follows the tree and not the order of creation: Leaf belongs to the branch of Mid
  // and comes before Off, although its Recorder was added later.
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).back(), offRec);
  DestroyNow(leafRec);
  // With nothing left on the leaf, the search goes up to its parent.
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), midRec);
}

}  // namespace
}  // namespace tr::test
