/*
 * Checks the on/off preferences, the typed reads and writes over the store, and the saving of a
 * whole progress record as text. Each test builds its own GameHarness and looks at a result from
 * two sides: through the preference classes, and directly in h.store(), where the keys and raw
 * integers can be seen. Where a test needs stored values, it puts them in the store before the
 * first call that reads them.
 */
#include <gtest/gtest.h>

#include "progress/PrefsSerializer.h"
#include "progress/PrefsUtility.h"
#include "progress/VPreferences.h"
#include "tests/support/GameHarness.h"

namespace {
using tenring::PrefsUtility;
using tenring::VPreferences;
using tenring::test::GameHarness;

// An empty `stored` is a first run. CameraEnabled is the one key whose stored number is also
// checked, because it loses when both camera and light are stored as on.
struct StartCase {
  const char* name;
  std::vector<std::pair<const char*, int>> stored;
  bool sound, vibration, camera, light;
  int cameraStoredAfter;
};

TEST(VPreferences, StartUpLoadsWritesBackAndKeepsCameraAndLightApart) {
  const StartCase cases[] = {
      {"first run", {}, true, true, false, true, 0},
      {"camera on, light off", {{"CameraEnabled", 1}, {"LightEnabled", 0}}, true, true, true, false, 1},
      {"both stored on: the light wins",
       {{"CameraEnabled", 1}, {"LightEnabled", 1}},
       true,
       true,
       false,
       true,
       0},
      {"a flag of 2 reads as on",
       {{"SoundEnabled", 2}, {"VibrationEnabled", 0}},
       true,
       false,
       false,
       true,
       0},
  };
  for (const auto& c : cases) {
    GameHarness h;
    // The keys go in before any flag is touched, since the flags are expected to come from them.
    // In the third row both keys hold 1: the light stays on, the camera reads false, and its
    // stored 1 becomes 0.
    for (auto [key, value] : c.stored) h.store().SetInt(key, value);
    EXPECT_EQ(VPreferences::soundEnabled().Value(), c.sound) << c.name;
    EXPECT_EQ(VPreferences::vibrationEnabled().Value(), c.vibration) << c.name;
    EXPECT_EQ(VPreferences::cameraEnabled().Value(), c.camera) << c.name;
    EXPECT_EQ(VPreferences::lightEnabled().Value(), c.light) << c.name;
    for (const char* key : {"SoundEnabled", "VibrationEnabled", "CameraEnabled", "LightEnabled"})
      EXPECT_TRUE(h.store().HasKey(key)) << c.name << ": " << key << " is written back at start-up";
    // The fallback of -1 is neither on nor off, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(h.store().GetInt("CameraEnabled", -1), c.cameraStoredAfter) << c.name;
  }
}

TEST(VPreferences, CameraAndLightExcludeEachOtherAndChangesPersist) {
  GameHarness h;
  // Each assignment is checked in the store at once, with no save call between: turning one flag
  // on must also write the other's 0.
  VPreferences::cameraEnabled() = true;
  EXPECT_FALSE(VPreferences::lightEnabled().Value());
  EXPECT_EQ(h.store().GetInt("LightEnabled", -1), 0);
  VPreferences::lightEnabled() = true;
  EXPECT_FALSE(VPreferences::cameraEnabled().Value());
  EXPECT_EQ(h.store().GetInt("CameraEnabled", -1), 0);
  VPreferences::lightEnabled() = false;  // turning one off changes nothing else
  EXPECT_FALSE(VPreferences::cameraEnabled().Value());
  VPreferences::soundEnabled() = false;
  EXPECT_EQ(h.store().GetInt("SoundEnabled", -1), 0);
}

TEST(PrefsUtility, TypedValues) {
  GameHarness h;
  EXPECT_EQ(PrefsUtility::Get<int>("QuestOccurance_3", 7), 7);
  EXPECT_FALSE(h.store().HasKey("QuestOccurance_3")) << "a read writes nothing";
  h.store().SetInt("flag", 2);
  // The key is present, so the fallback of true is not used. This is stricter than the flags of
  // VPreferences, where a stored 2 counts as on.
  EXPECT_FALSE(PrefsUtility::Get<bool>("flag", true)) << "only 1 reads as true";
  PrefsUtility::Set<bool>("flag", true);
  EXPECT_EQ(h.store().GetInt("flag", 0), 1);
  PrefsUtility::Set<float>("f", 0.25f);
  EXPECT_FLOAT_EQ(PrefsUtility::Get<float>("f", 0.f), 0.25f);
  PrefsUtility::Set<std::string>("s", "text");
  EXPECT_EQ(PrefsUtility::Get<std::string>("s", ""), "text");
}

// Get and Set refuse other types at compile time (see PrefsUnsupportedType.cpp); a type known
// only at run time goes through AssertType.
TEST(PrefsUtility, AssertTypeNamesAnUnsupportedType) {
  for (const std::type_info* supported : {&typeid(bool), &typeid(int), &typeid(float), &typeid(std::string)})
    EXPECT_NO_THROW(PrefsUtility::AssertType(*supported)) << supported->name();
  // The type is held by reference because std::type_info cannot be copied; the objects that typeid
  // names live until the program ends.
  const struct {
    const std::type_info& type;
    const char* message;
  } unsupported[] = {{typeid(double), "double are NOT SUPPORTED."},
                     {typeid(long), "long are NOT SUPPORTED."},
                     {typeid(unsigned), "unsigned int are NOT SUPPORTED."}};
  for (const auto& c : unsupported) {
    try {
      PrefsUtility::AssertType(c.type);
      // Reached only when AssertType returns without throwing. An exception of another type passes
      // the handler and fails the test too.
      ADD_FAILURE() << c.message;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(PrefsSerializer, SaveLoadAndUnreadableText) {
  GameHarness h;
  // A missing key and an unreadable text both give an empty optional; only the unreadable one is
  // checked for a log line.
  EXPECT_FALSE(tenring::PrefsSerializer::Load("data").has_value());
  tenring::DataSave save;
  save.coin = 42;
  save.version = 2;
  save.itemLockList.push_back({"0part2", true});
  save.partEquipLis.resize(8);
  save.camoEquipList.assign(8, 0);
  tenring::PrefsSerializer::Save("data", save);
  auto loaded = tenring::PrefsSerializer::Load("data");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->coin, 42);
  ASSERT_EQ(loaded->itemLockList.size(), 1u);
  EXPECT_EQ(loaded->itemLockList[0].nameObjId, "0part2");

  h.store().SetString("data", "not base64!");
  EXPECT_FALSE(tenring::PrefsSerializer::Load("data").has_value());
  EXPECT_TRUE(h.log().Contains("'data' cannot be read"));
  EXPECT_EQ(h.store().GetString("data", ""), "not base64!") << "the stored text is left as it is";
}

}  // namespace
