#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/AdEmpty.h"
#include "ads/AdsComponents.h"
#include "ads/AdsNames.h"
#include "ads/VAdsPopup.h"
#include "platform/bridge/DesktopPublisher.h"
#include "platform/bridge/Messages.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "tests/support/GameHarness.h"

namespace tenring::test {

using Card = tr::bridge::DesktopPublisher::Card;
using Rewards = tr::bridge::PublisherConfig::Rewards;

// The settings scene as the player reaches it, with the advert services made at start-up and the
// desktop publisher answering the bridge (its answers scripted through its config).
class AdsTest : public ::testing::Test {
 public:
  static constexpr const char* SETTINGS_SCENE = "settings";

  AdsTest() { tr::ui::Screen::Reset(); }
  ~AdsTest() override {
    VAdsPopup::disPopup.Clear();
    tr::ui::Screen::Reset();
  }

  void Boot(std::string store = "", Rewards rewards = Rewards::Watch) {
    tr::bridge::PublisherConfig cfg;
    cfg.platformName = std::move(store);
    cfg.rewards = rewards;
    cfg.answerObject = AdsNames::FACADE_OBJECT;
    cfg.answerMethod = AdsNames::RECEIVE_REWARD;
    cfg.playerClass = AdsNames::PLAYER_CLASS;
    cfg.activityField = AdsNames::CURRENT_ACTIVITY;
    cfg.activityClass = AdsNames::ACTIVITY_CLASS;
    publisher = std::make_unique<tr::bridge::DesktopPublisher>(cfg);
    ASSERT_NE(h.LoadScene(SETTINGS_SCENE), nullptr);
    CreateAdServices();
    h.Step(2);
    ASSERT_NE(facade(), nullptr);
  }

  AdEmpty* facade() { return AdEmpty::Instance(); }
  VAdsPopup* popup() {
    for (VAdsPopup* p : VAdsPopup::Loaded())
      if (p->isScene) return p;
    return nullptr;
  }
  bool PopupShown() { return popup() && popup()->object().activeInHierarchy(); }
  static void Press(tr::Object* o) {
    ASSERT_NE(o, nullptr);
    auto* b = o->GetComponent<tr::ui::Button>();
    ASSERT_NE(b, nullptr) << o->name();
    b->Press();
  }
  static void Press(tr::Object* root, const std::string& path) {
    ASSERT_NE(root, nullptr);
    tr::Transform* t = root->transform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    Press(&t->object());
  }
  void PressYes() { Press(&popup()->buttonYes->object()); }
  // Steps until the rewarded card's answer is on its way, then returns (the answer is delivered
  // at the start of the next frame).
  void WatchToTheEnd() {
    ASSERT_TRUE(publisher->IsShown(Card::Reward));
    for (int i = 0; i < 60 * 6 && tr::bridge::Messages::Pending() == 0; ++i) h.Step();
    ASSERT_EQ(tr::bridge::Messages::Pending(), 1u);
  }

  GameHarness h;
  tr::ui::EventSystem events;
  tr::bridge::Messages messages;
  std::unique_ptr<tr::bridge::DesktopPublisher> publisher;
};

}  // namespace tenring::test
