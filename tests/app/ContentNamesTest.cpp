// Names the game looks up in content (buttons, texts, animators, events, triggers, clips) are
// checked when a scene loads: the shipped scenes carry all of theirs, and a scene that lacks one
// says so in one line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/RequiredNames.h"
#include "platform/res/Assets.h"
#include "range/VSound.h"
#include "tests/support/GameHarness.h"
#include "ui/VAnimatorEvent.h"

namespace {

// The warning lines of the scene check.
std::vector<std::string> MissingNames(const tr::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines())
    if (line.level == tr::LogLevel::Warning && line.text.ends_with("', and none is loaded"))
      out.push_back(line.text);
  return out;
}

TEST(ContentNames, EveryShippedSceneCarriesEveryNameItsComponentsWant) {
  const std::vector<std::string> scenes = tenring::test::GameHarness().engine().BuildList();
  ASSERT_FALSE(scenes.empty());
  for (int index = 0; index < static_cast<int>(scenes.size()); ++index) {
    SCOPED_TRACE(scenes[index]);
    tenring::test::GameHarness h;
    ASSERT_NE(h.LoadScene(index), nullptr);
    EXPECT_EQ(MissingNames(h.log()), std::vector<std::string>{});
  }
}

// Renames the first field value `from` of a component of this type, anywhere in the scene.
bool Rename(nlohmann::json& object, const std::string& type, const std::string& field,
            const std::string& from) {
  if (object.contains("components"))
    for (auto& c : object["components"])
      if (c.value("type", "") == type && c.contains("fields") && c["fields"].value(field, "") == from) {
        c["fields"][field] = from + "_gone";
        return true;
      }
  if (object.contains("children"))
    for (auto& child : object["children"])
      if (Rename(child, type, field, from)) return true;
  return false;
}

TEST(ContentNames, AWorkbenchLackingOneNameSaysWhichInOneLine) {
  struct Case {
    const char* type;
    const char* field;
    const char* name;
    const char* warning;
  };
  const Case cases[] = {
      {"VButton", "nameObject", "reload_fire",
       "Scene 'game': GameMode wants a button named 'reload_fire', and none is loaded"},
      {"VTextValue", "nameText", "ammo_edit",
       "Scene 'game': GameMode wants a value text named 'ammo_edit', and none is loaded"},
      {"VStateAnimator", "nameObj", "trigger",
       "Scene 'game': GameMode wants a state animator named 'trigger', and none is loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tenring::test::GameHarness h;
    auto scene = tr::Assets::ReadJson("scenes/game.json");
    ASSERT_TRUE(scene) << scene.error;
    bool renamed = false;
    for (auto& object : (*scene.value)["objects"])
      renamed = renamed || Rename(object, c.type, c.field, c.name);
    ASSERT_TRUE(renamed) << "the shipped workbench has a " << c.type << " named " << c.name;
    std::string error;
    ASSERT_NE(h.LoadSceneJson(scene.value->dump(), &error), nullptr) << error;
    EXPECT_EQ(MissingNames(h.log()), std::vector<std::string>{c.warning});
  }
}

// Asks for events, triggers and clips, some there and some not.
class Asker : public tr::Component {};

TEST(ContentNames, EventsAndTriggersComeFromTheLoadedAnimatorsAndClipsFromTheSoundFolder) {
  tenring::test::GameHarness h;
  tr::ComponentRegistry::Register<Asker>("Asker");
  tr::RequiredNames::Declare<Asker>({{tenring::VAnimatorEvent::NAME_KIND, "shell"},
                                     {tenring::VAnimatorEvent::NAME_KIND, "ejected"},
                                     {tenring::VAnimatorEvent::NAME_KIND, "hammer"},
                                     {tr::Animator::TRIGGER_NAME_KIND, "isReload"},
                                     {tr::Animator::TRIGGER_NAME_KIND, "isJump"},
                                     {tenring::VSound::NAME_KIND, "fon"},
                                     {tenring::VSound::NAME_KIND, "whistle"}});
  std::string error;
  // The third weapon's controller, on an inactive object, sends "shell" and the reload steps but
  // "hammer", and waits for "isShot" and "isReload"; the first weapon's, which sends "hammer" too,
  // has no receiver beside it. "fon" and "click" are synthesised clips.
  ASSERT_NE(h.LoadSceneJson(R"({"name": "fixture", "objects": [
      {"name": "Pistol", "active": false,
       "components": [{"type": "Animator", "fields": {"controller": "anim/wp_03_one.json"}}, {"type": "VAnimatorEvent"}]},
      {"name": "Unheard", "components": [{"type": "Animator", "fields": {"controller": "anim/wp_01_one.json"}}]},
      {"name": "Asker", "components": [{"type": "Asker"}]},
      {"name": "Tap", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "VButton", "fields": {"nameObject": "tap", "soundNames": ["", "-", "whistle", "fon"]}}]}]})",
                            &error),
            nullptr)
      << error;
  EXPECT_EQ(MissingNames(h.log()),
            (std::vector<std::string>{
                "Scene 'fixture': Asker wants an animation event named 'ejected', and none is loaded",
                "Scene 'fixture': Asker wants an animation event named 'hammer', and none is loaded",
                "Scene 'fixture': Asker wants an animator trigger named 'isJump', and none is loaded",
                "Scene 'fixture': Asker wants a sound clip named 'whistle', and none is loaded",
                "Scene 'fixture': VButton wants a sound clip named 'whistle', and none is loaded",
            }));
}

}  // namespace
