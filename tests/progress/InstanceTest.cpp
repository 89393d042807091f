// Every static Instance goes through one look-up: it never hands out a component that is gone
// with its scene, and it finds the next live one on an active object.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/GameHarness.h"
#include "weapon/GameMode.h"
#include "weapon/HandsManager.h"

namespace {
using tenring::GameMode;
using tenring::HandsManager;

struct InstanceCase {
  std::string type;
  std::function<tr::Component*()> instance;
};

// A scene holding one object per name, each with the component; names starting with '-' are inactive.
std::string Holding(const std::string& scene, const std::string& type,
                    std::initializer_list<std::string> names) {
  std::string objects;
  for (const std::string& name : names) {
    const bool inactive = name.front() == '-';
    if (!objects.empty()) objects += ", ";
    objects += R"({"name": ")" + name.substr(inactive ? 1 : 0) + R"(", "active": )" +
               (inactive ? "false" : "true") + R"(, "components": [{"type": ")" + type + R"("}]})";
  }
  return R"({"name": ")" + scene + R"(", "objects": [)" + objects + "]}";
}

TEST(Instance, NeverOutlivesItsComponentAndFindsTheNextLiveOne) {
  // Setting keeps its first holder across loads instead; SettingTest covers its look-up.
  const InstanceCase cases[] = {
      {"GameMode", [] { return static_cast<tr::Component*>(GameMode::Instance()); }},
      {"HandsManager", [] { return static_cast<tr::Component*>(HandsManager::Instance()); }},
  };
  for (const InstanceCase& c : cases) {
    SCOPED_TRACE(c.type);
    tenring::test::GameHarness h;
    std::string error;
    ASSERT_NE(h.LoadSceneJson(Holding("first", c.type, {"First"}), &error), nullptr) << error;
    tr::Component* first = c.instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name(), "First");
    EXPECT_EQ(c.instance(), first) << "cached";
    const tr::Ref<tr::Component> firstRef = first->Self();

    ASSERT_NE(h.LoadSceneJson(R"({"name": "empty", "objects": []})", &error), nullptr) << error;
    EXPECT_FALSE(firstRef) << "the handle reads as null once its scene is gone";
    EXPECT_EQ(c.instance(), nullptr) << "the cached component went with its scene";

    ASSERT_NE(h.LoadSceneJson(Holding("second", c.type, {"-Hidden", "Second", "Third"}), &error), nullptr)
        << error;
    tr::Component* second = c.instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->object().name(), "Second") << "the first one on an active object";

    tr::DestroyNow(&second->object());
    tr::Component* third = c.instance();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->object().name(), "Third");
  }
}

}  // namespace
