/*
 * Checks which one action a press of the back key causes. Panels with a reaction push themselves
 * on a stack when they are opened, and a press takes the top entry off and runs it. Registered
 * handlers stand before the stack (popups) and after it (screens), and a press passes on until
 * something has used it. The tests open panels, press, and compare the recorded actions in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "shell/BackKey.h"
#include "shell/EscapeBehaviour.h"
#include "tests/support/GameHarness.h"

namespace tenring {
namespace {

// Panels A, B and C (hidden at load) with a Custom reaction each, a Quit one kept inactive; every
// action is recorded in `actions`, so that a press that does two things shows it.
class BackKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_NE(h.LoadSceneJson(R"({"objects": [
      {"name": "A", "active": false, "components": [{"type": "EscapeBehaviour", "fields": {"escapeReaction": "Custom"}}]},
      {"name": "B", "active": false, "components": [{"type": "EscapeBehaviour", "fields": {"escapeReaction": "Custom"}}]},
      {"name": "C", "active": false, "components": [{"type": "EscapeBehaviour", "fields": {"escapeReaction": "Custom"}}]},
      {"name": "Q", "active": false, "components": [{"type": "EscapeBehaviour", "fields": {"escapeReaction": "Quit"}}]},
      {"name": "Plain", "components": [{"type": "EscapeBehaviour"}]}
    ]})",
                              &error),
              nullptr)
        << error;
    // The handlers record the action and do not hide the panel, so a panel stays active after its
    // "close" entry. A test that needs it closed calls Close itself.
    for (const char* name : {"A", "B", "C"}) {
      auto* escape = Panel(name);
      escape->escapeCustomEvent.Connect([this, name] { actions.push_back(std::string("close ") + name); });
    }
    h.Step();
  }
  // The search includes inactive objects, since the panels start hidden. It gives null once the
  // object is destroyed, which one test relies on.
  EscapeBehaviour* Panel(const std::string& name) {
    for (auto* e : tr::FindAll<EscapeBehaviour>(true))
      if (e->object().name() == name) return e;
    return nullptr;
  }
  void Open(const std::string& name) { Panel(name)->object().SetActive(true); }
  void Close(const std::string& name) { Panel(name)->object().SetActive(false); }
  // Key down and key up, followed by the one frame in which the press is handled.
  void Press() {
    h.TapKey(tr::Key::Escape);
    h.Step();
  }

  test::GameHarness h;
  std::vector<std::string> actions;
};

// C is pushed on each of its two openings, and closing it does not take an entry away. Three
// presses therefore give two actions, the third finding the stack empty.
TEST_F(BackKeyTest, PanelsCloseLastOpenedFirstAndAPanelReopenedIsOnTheStackTwice) {
  EXPECT_TRUE(EscapeBehaviour::EscapeStack().empty()) << "no reaction, no entry: Plain is not pushed";
  Open("A");
  Open("B");
  Press();
  Press();
  EXPECT_EQ(actions, (std::vector<std::string>{"close B", "close A"}));

  actions.clear();
  Open("C");
  Close("C");  // closed by other means: still on the stack
  Open("C");
  Press();
  Press();
  Press();  // empty now: nothing
  EXPECT_EQ(actions, (std::vector<std::string>{"close C", "close C"}));
}

// The entry of the destroyed B is still on the stack at the press. It must be dropped without
// using the press up, so that a single press reaches A and empties the stack.
TEST_F(BackKeyTest, AComponentDestroyedOnTheStackIsSkippedAndTheSamePressGoesToTheNext) {
  Open("A");
  Open("B");
  tr::Destroy(&Panel("B")->object());
  h.Step();
  ASSERT_EQ(Panel("B"), nullptr);
  Press();
  EXPECT_EQ(actions, (std::vector<std::string>{"close A"}));
  EXPECT_TRUE(EscapeBehaviour::EscapeStack().empty());
}

TEST_F(BackKeyTest, OnePressOneActionInOrderPopupThenStackThenScreen) {
  bool popupOpen = true;
  int screenPresses = 0;
  // The screen handler is added before the popup one, so the order seen below comes from the
  // layers and not from the order of registration. A handler returns true when it has used the
  // press and false to pass it on, as the popup does once it is closed. The returned handle keeps
  // the handler registered.
  auto screen = BackKey::Add(BackKey::Layer::Screen, [&] {
    ++screenPresses;
    actions.push_back("screen");
    return true;
  });
  auto popup = BackKey::Add(BackKey::Layer::Popup, [&] {
    if (!popupOpen) return false;
    popupOpen = false;
    actions.push_back("close popup");
    return true;
  });
  Open("A");
  Press();  // the popup only
  Press();  // then the panel
  Press();  // then the screen
  EXPECT_EQ(actions, (std::vector<std::string>{"close popup", "close A", "screen"}));

  // A handler let go no longer hears presses.
  screen.Reset();
  Press();
  EXPECT_EQ(screenPresses, 1);
}

TEST_F(BackKeyTest, PressesDuringASceneSwitchAreDropped) {
  bool switching = true;
  BackKey::SetSwitchRunning([&] { return switching; });
  Open("A");
  Press();
  EXPECT_TRUE(actions.empty());
  // The press made during the switch was dropped, not queued: after the switch one press yields
  // one action. The panel's entry was not lost with it.
  switching = false;
  Press();
  EXPECT_EQ(actions, (std::vector<std::string>{"close A"}));
}

TEST_F(BackKeyTest, TheKeyGoingDownDoesNothingUntilItIsReleased) {
  Open("A");
  h.KeyDown(tr::Key::Escape);
  // Several frames with the key held, to show that neither the press nor the holding triggers
  // anything.
  h.Step(3);
  EXPECT_TRUE(actions.empty());
  h.KeyUp(tr::Key::Escape);
  h.Step();
  EXPECT_EQ(actions, (std::vector<std::string>{"close A"}));
}

TEST_F(BackKeyTest, AQuitReactionQuitsTheApp) {
  Open("Q");
  EXPECT_FALSE(h.engine().QuitRequested());
  Press();
  EXPECT_TRUE(h.engine().QuitRequested());
}

}  // namespace
}  // namespace tenring
