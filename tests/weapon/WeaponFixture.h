/*
 * Builds a small game scene out of JSON text and lets tests drive it frame by frame. WeaponJson
 * fills one template per weapon, and SetUp joins four of them with the widgets of CONTROLS_JSON
 * and a GameMode, loads the result and starts collecting quest reports and advert offers. Helpers
 * such as Choose, Fit and FireMode change the shared state and then call the game mode's own
 * set-up, so no clicks are needed. SoundLog finds sound starts by comparing one poll with the
 * next, which is why Run polls after each frame. TearDown ends the subscriptions and puts the
 * shared state back.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/VAdsPopup.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/rx/FrameSources.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "progress/GameBase.h"
#include "progress/Setting.h"
#include "progress/VTextValue.h"
#include "quests/QuestManager.h"
#include "range/VSound.h"
#include "tests/support/GameHarness.h"
#include "ui/VAnimatorEvent.h"
#include "ui/VStateAnimator.h"
#include "weapon/GameMode.h"

namespace tenring::test {

// Replaces every "$key" in text.
inline std::string Fill(std::string text, const std::map<std::string, std::string>& values) {
  // With i as 2, "wp$i" becomes "wp2"; the extra 1 in the length covers the dollar sign. The
  // search goes on behind the inserted value, so a value that contains its own key cannot loop
  // forever. A key is matched without regard to where the word ends: key "i" would also eat the
  // start of "$index", so no key may be the beginning of another.
  for (const auto& [key, value] : values)
    for (size_t at = text.find("$" + key); at != std::string::npos;
         at = text.find("$" + key, at + value.size()))
      text.replace(at, key.size() + 1, value);
  return text;
}

// A weapon object for the fixture scene: both laser slots of its kind, the extended magazine, a
// silencer and a scope, a magazine with a mesh, a shell port, a flash and a smoke preset.
inline std::string WeaponJson(int index, const char* type, int ammo, int ammoPlus, float timeShot,
                              bool hammer) {
  // The two laser slots get this number and the next: 0 and 1 for a pistol, 2 and 3 for the other
  // types.
  const int laser = std::string(type) == "pistol" ? 0 : 2;
  // Ids end in the weapon's index, so the references of several weapons in one scene stay apart.
  // Numbers and booleans stand unquoted, which makes the text valid JSON only once it is filled;
  // 0.2f goes in as 0.200000. Both lasers share one beam object. The sights start active and the
  // parts start hidden, as on a weapon with nothing fitted.
  return Fill(R"({"name": "Weapon $i", "id": "wp$i", "components": [{"type": "Weapon", "fields": {
      "ammo": $ammo, "ammoPlus": $plus, "timeShot": $time, "typeWeapon": "$type", "isHammer": $hammer,
      "shellPath": {"ref": "port$i"}, "magazineObj": {"ref": "mag$i"},
      "particleSmokePreset": {"ref": "smoke$i"}, "fieryShotEffect": {"ref": "flash$i"},
      "partsList": [
        {"groupPart": "laser", "id": $l0, "mainObj": {"ref": "laserA$i"}, "dopObjList": [{"ref": "beam$i"}]},
        {"groupPart": "laser", "id": $l1, "mainObj": {"ref": "laserB$i"}, "dopObjList": [{"ref": "beam$i"}]},
        {"groupPart": "magazine", "id": 0, "mainObj": {"ref": "ext$i"}},
        {"groupPart": "silencer", "id": 0, "mainObj": {"ref": "sil$i"}},
        {"groupPart": "scope", "id": 0, "mainObj": {"ref": "scope$i"}, "dopObjList": [{"ref": "sights$i"}]}]}}],
    "children": [
      {"name": "Laser A", "id": "laserA$i", "active": false}, {"name": "Laser B", "id": "laserB$i", "active": false},
      {"name": "Extended magazine", "id": "ext$i", "active": false},
      {"name": "Silencer", "id": "sil$i", "active": false}, {"name": "Scope", "id": "scope$i", "active": false},
      {"name": "Beam", "id": "beam$i", "active": false},
      {"name": "Sights", "id": "sights$i"},
      {"name": "Port", "id": "port$i", "position": [0.2, 0.1, 0]},
      {"name": "Flash", "id": "flash$i", "active": false},
      {"name": "Smoke", "id": "smoke$i", "active": false},
      {"name": "Magazine", "id": "mag$i", "position": [0, -0.3, 0], "components": [
        {"type": "MeshRenderer", "fields": {"primitive": "Box", "size": [0.1, 0.3, 0.2]}}]}]})",
              {{"i", std::to_string(index)},
               {"ammo", std::to_string(ammo)},
               {"plus", std::to_string(ammoPlus)},
               {"time", std::to_string(timeShot)},
               {"type", type},
               {"hammer", hammer ? "true" : "false"},
               {"l0", std::to_string(laser)},
               {"l1", std::to_string(laser + 1)}});
}

// The fire controls' and edit controls' widgets the cycle drives, at known screen points.
inline const char* CONTROLS_JSON = R"(
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform", "fields": {
     "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}], "children": [
    {"name": "Edit", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
       "sizeDelta": [0, 0]}}, {"type": "CanvasGroup", "id": "editGroup"}], "children": [
      {"name": "shot", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
         "anchoredPosition": [200, 200], "sizeDelta": [200, 200]}}, {"type": "Image"},
         {"type": "VButton", "fields": {"nameObject": "shot"}}]},
      {"name": "reload_edit", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0],
         "anchorMax": [0, 0], "anchoredPosition": [600, 200], "sizeDelta": [200, 100]}}, {"type": "Image"},
         {"type": "VButton", "fields": {"nameObject": "reload_edit"}}]},
      {"name": "ammo_edit", "components": [{"type": "RectTransform"}, {"type": "Text"},
         {"type": "VTextValue", "fields": {"nameText": "ammo_edit", "isOtherType": true, "format": "s"}}]},
      {"name": "Trigger", "components": [{"type": "VStateAnimator", "fields": {"nameObj": "trigger",
         "stateList": [{"rot": [0, 0, 0]}, {"rot": [0, 0, -30]}]}}]},
      {"name": "Hammer", "components": [{"type": "VStateAnimator", "fields": {"nameObj": "hammer",
         "stateList": [{"rot": [0, 0, 0]}, {"rot": [0, 0, -40]}]}}]}]},
    {"name": "Fire", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
       "sizeDelta": [0, 0]}}, {"type": "CanvasGroup", "id": "fireGroup"}], "children": [
      {"name": "reload_fire", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0],
         "anchorMax": [0, 0], "anchoredPosition": [1000, 200], "sizeDelta": [200, 100]}}, {"type": "Image"},
         {"type": "VButton", "fields": {"nameObject": "reload_fire"}}]},
      {"name": "shot", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
         "anchoredPosition": [200, 200], "sizeDelta": [200, 200]}}, {"type": "Image"},
         {"type": "VButton", "fields": {"nameObject": "shot"}}]},
      {"name": "ammo_fire", "components": [{"type": "RectTransform"}, {"type": "Text"},
         {"type": "VTextValue", "fields": {"nameText": "ammo_fire", "isOtherType": true, "format": "s"}}]}]}]}
)";

// Counts how often each clip of the sound manager starts: a source that begins playing, or whose
// position went back, started again.
class SoundLog {
 public:
  // Polled at positions 0.1, 0.3 and 0.05, a playing source counts two starts: one when first seen
  // and one when its position falls back. Call it after each frame, since whatever starts and ends
  // between two polls leaves no trace.
  void Poll() {
    for (const auto& entry : VSound::clips) {
      tr::AudioSource* s = entry.source.Get();
      // An entry whose source is gone is passed over; the starts already counted for it remain.
      if (!s) continue;
      const bool playing = s->isPlaying();
      // A source met for the first time gets a default entry, not playing, so one that is already
      // running counts as a start.
      auto& last = seen[entry.id];
      // Positions are kept by entry id but starts by clip name, so entries that share a clip add
      // to one count.
      if (playing && (!last.playing || s->time() < last.time)) ++starts[entry.clipName];
      // Stored for a silent source as well; otherwise a clip played again after its end would not
      // count as a new start.
      last = {playing, s->time()};
    }
  }
  // Gives 0 for a clip that has not started, and equally for a misspelt name, so a check for 0
  // needs the exact name.
  int Count(const std::string& clip) const {
    auto it = starts.find(clip);
    return it == starts.end() ? 0 : it->second;
  }

 private:
  struct Seen {
    bool playing = false;
    float time = 0.f;
  };
  std::map<int, Seen> seen;
  std::map<std::string, int> starts;
};

// The game mode of a small scene: weapon 0 a pistol with a hammer, 1 a submachine gun, 2 a rifle
// and 3 a submachine gun that ejects to the left; the catalogue lists the magazine twice.
class WeaponTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tr::ui::Screen::Reset();
    GameBase::Shared()->choose = 0;
    // Catalogue indices 1 and 3 both mean magazine slot 0, 2 is the silencer and 4 the scope; the
    // single laser entry names slot 0, which only the pistol has. The eight reload costs all
    // differ, 10 to 16 in one list and 20 to 26 in the other, so a cost taken from the wrong
    // weapon or list shows up in a sum.
    const std::string scene = std::string(R"({"objects": [
      {"name": "Setting", "components": [{"type": "Setting", "fields": {"db": "data/data_base.json"}}]},
      {"name": "Touch pad weapon", "id": "tpw", "components": [{"type": "TouchPadWeapon"}]},
      {"name": "Bench", "position": [0, -1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 20]}}]},
      {"name": "Holder", "id": "holder", "children": [)") +
                              WeaponJson(0, "pistol", 7, 10, 0.2f, true) + "," +
                              WeaponJson(1, "smg", 5, 9, 0.1f, false) + "," +
                              WeaponJson(2, "rifl", 4, 6, 0.15f, false) + "," +
                              WeaponJson(3, "smg", 5, 9, 0.1f, false) + R"(]},
      {"name": "Game", "components": [{"type": "GameMode", "fields": {
        "touchPadWeapon": {"ref": "tpw"}, "mainWeaponTrans": {"ref": "holder"},
        "weaponList": [{"ref": "wp0"}, {"ref": "wp1"}, {"ref": "wp2"}, {"ref": "wp3"}],
        "modeCanvasGroup": [{"ref": "editGroup"}, {"ref": "fireGroup"}],
        "shellObj": "templates/shell.json",
        "partList": [{"groupPart": "laser", "id": 0}, {"groupPart": "magazine", "id": 0},
                     {"groupPart": "silencer", "id": 0}, {"groupPart": "magazine", "id": 0},
                     {"groupPart": "scope", "id": 0}],
        "bulletCostList": [{"reload": 10}, {"reload": 12}, {"reload": 14}, {"reload": 16}],
        "bulletCost2List": [{"reload": 20}, {"reload": 22}, {"reload": 24}, {"reload": 26}]}}]},
      )" + CONTROLS_JSON + "]}";
    std::string error;
    ASSERT_NE(h.LoadSceneJson(scene, &error), nullptr) << error;
    // The game mode is fetched after the first frame, once the loaded components have had their
    // start.
    h.Step();
    game = GameMode::Instance();
    // A fatal failure in SetUp keeps the test body from running, so tests can use game without
    // checking it.
    ASSERT_NE(game, nullptr);
    // The edit and the fire group each have a "shot" button at the same screen point, so which one
    // a press reaches depends on which group takes touches.
    game->ShopOverlay(false);  // the controls take touches, as once the shop panel is closed
    // Subscribed after the load and the first step, so the vectors hold only what a test itself
    // causes.
    quests =
        QuestManager::reported().Subscribe([this](const QuestManager::Report& r) { reports.push_back(r); });
    offers = VAdsPopup::offered().Subscribe([this](const VAdsPopup::Offer& o) { offered.push_back(o); });
  }
  // Both callbacks write to members through this, so they end before the fixture is destroyed. The
  // popup's disposables and the chosen weapon are shared between tests and are cleared by hand.
  void TearDown() override {
    quests.Dispose();
    offers.Dispose();
    VAdsPopup::disPopup.Clear();
    GameBase::Shared()->choose = 0;
  }

  // Steps frame by frame, logging sounds and the cartridges left after each frame.
  void Run(int frames) {
    // One frame per poll: a single Step(frames) would hide the clips that start and stop in
    // between.
    for (int i = 0; i < frames; ++i) {
      h.Step();
      sounds.Poll();
    }
  }
  // Runs the set-up at once but steps no frame. The index must be 0 to 3, the weapons of this
  // scene.
  void Choose(int index) {
    GameBase::Shared()->choose = index;
    game->SetStart();
  }
  // Replaces the chosen weapon's whole list, unlike a click on the pad, which changes one part; an
  // empty list leaves nothing fitted. Call Choose first, because the list is written for the
  // weapon chosen at that moment.
  void Fit(std::vector<int> catalogueIndices) {
    Setting::Instance()->ds.partEquipLis[GameBase::Shared()->choose].numEquipPart =
        std::move(catalogueIndices);
    game->EquipParts();
  }
  // Enters fire mode directly, without range selection or blink. The flag is set first, so that
  // SetStart runs under the new mode.
  void FireMode() {
    game->isEditMode.SetValue(false);
    game->SetStart();
  }
  float Hammer() const { return VStateAnimator::FindAnimator("hammer")->stateValue.Value(); }
  std::string Text(const char* name) const { return VTextValue::FindText(name)->valueString.Value(); }
  int Live(const char* name) const { return h.ObjectsNamed(name, false); }
  // Adds up progress and does not count reports: deltas of 1 and 3 for the same type give 4.
  int Reports(QuestManager::QuestType type) const {
    int n = 0;
    for (const auto& r : reports) n += r.questType == type ? r.progressDelta : 0;
    return n;
  }

  // Declared first and so destroyed last: the event system and the physics world go before the
  // harness.
  tenring::test::GameHarness h;
  tr::ui::EventSystem events;
  tr::PhysicsWorld physics;
  GameMode* game = nullptr;
  SoundLog sounds;
  std::vector<QuestManager::Report> reports;
  std::vector<VAdsPopup::Offer> offered;
  tr::rx::Subscription quests, offers;
};

}  // namespace tenring::test
