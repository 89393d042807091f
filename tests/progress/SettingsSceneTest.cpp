/*
 * Loads the settings scene and drives it with mouse clicks at fixed points measured from the panel
 * centre. After a click the tests compare the VPreferences values, the integers written to the
 * store and what the widgets show, so a switch that changes one without the others fails. Paging,
 * panel slides and the toast are timed animations, so those tests step the clock before reading
 * positions and alpha. The coordinates and object names mirror the authored scene and must move
 * with it.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "progress/ScrollStepWithButton.h"
#include "progress/VButtonSwitch.h"
#include "progress/VPreferences.h"
#include "progress/VToast.h"
#include "range/VSound.h"
#include "tests/progress/WidgetFixture.h"
#include "ui/VUIAnimator.h"

namespace {
using tenring::VButtonSwitch;
using tenring::VPreferences;

constexpr const char* SETTINGS_SCENE = "settings";

// The settings panel as authored, clicked through with the mouse.
class SettingsSceneTest : public tenring::test::WidgetTest {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the test body be skipped, so no test clicks into a scene that
    // did not load.
    ASSERT_NE(h.LoadScene(SETTINGS_SCENE), nullptr);
    h.Step();
  }
  // Whether the switch on objectName shows its "on" sprite.
  bool ShowsOn(const std::string& objectName) {
    auto* s = On<VButtonSwitch>(objectName);
    return s->GetComponent<tr::ui::Image>()->sprite.get() == s->spriteList[1].get();
  }
  // Switches sit in a row 220 apart, 220 above the panel centre.
  void ClickSwitch(int index) { ClickAt({-330.f + 220.f * static_cast<float>(index), 220.f}); }
};

TEST_F(SettingsSceneTest, SwitchesFlipPersistAndRedraw) {
  // The starting state matters below: camera is off and light is on, so the first camera click has
  // something to exclude.
  EXPECT_TRUE(ShowsOn("SoundSwitch"));
  EXPECT_TRUE(ShowsOn("VibrationSwitch"));
  EXPECT_FALSE(ShowsOn("CameraSwitch"));
  EXPECT_TRUE(ShowsOn("LightSwitch"));

  ClickSwitch(1);
  EXPECT_FALSE(VPreferences::vibrationEnabled().Value());
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(h.store().GetInt("VibrationEnabled", -1), 0);
  EXPECT_FALSE(ShowsOn("VibrationSwitch"));

  // Camera and light exclude each other, and both switches show it.
  ClickSwitch(2);
  EXPECT_TRUE(VPreferences::cameraEnabled().Value());
  EXPECT_FALSE(VPreferences::lightEnabled().Value());
  EXPECT_TRUE(ShowsOn("CameraSwitch"));
  EXPECT_FALSE(ShowsOn("LightSwitch"));
  EXPECT_EQ(h.store().GetInt("CameraEnabled", -1), 1);
  EXPECT_EQ(h.store().GetInt("LightEnabled", -1), 0);
  // The exclusion is checked in the other direction too: turning light on again must switch camera
  // off.
  ClickSwitch(3);
  EXPECT_FALSE(VPreferences::cameraEnabled().Value());
  EXPECT_TRUE(VPreferences::lightEnabled().Value());
  EXPECT_FALSE(ShowsOn("CameraSwitch"));
  EXPECT_TRUE(ShowsOn("LightSwitch"));
}

TEST_F(SettingsSceneTest, SoundSwitchMutesEverySoundAtOnce) {
  tenring::VSound::Play("click", false, false);
  tenring::VSound::Play("click", true, false);  // a second source of the same clip
  h.Step();
  ClickSwitch(0);
  EXPECT_FALSE(VPreferences::soundEnabled().Value());
  EXPECT_EQ(h.store().GetInt("SoundEnabled", -1), 0);
  EXPECT_FALSE(ShowsOn("SoundSwitch"));
  auto sources = tr::FindAll<tr::AudioSource>(true);
  // Without this minimum the loop below would pass on an empty list and prove nothing about the
  // second source.
  ASSERT_GE(sources.size(), 2u);
  for (auto* s : sources) EXPECT_TRUE(s->mute());
  ClickSwitch(0);
  for (auto* s : tr::FindAll<tr::AudioSource>(true)) EXPECT_FALSE(s->mute());
}

TEST_F(SettingsSceneTest, ListPagesRightAndItsItemsPublishTheirIds) {
  RecordClicks();
  auto* step = On<tenring::ScrollStepWithButton>("Content");
  EXPECT_FALSE(step->leftBtn->interactable);  // at the left edge
  ClickAt({-110, -60});                       // the second item
  ClickAt({520, -60});                        // page right
  h.StepSeconds(0.4);
  // The content moves left when the list pages right, so the offset is negative.
  EXPECT_NEAR(step->rect->anchoredPosition().x, -890.0001f, 1e-3f);
  EXPECT_TRUE(step->leftBtn->interactable);
  ClickAt({-110, -60});  // now the sixth item is there
  // The same screen point gives id 1 before paging and id 5 after it, so one page is four items.
  EXPECT_EQ(published,
            (std::vector<std::pair<std::string, int>>{{"settings_item", 1}, {"settings_item", 5}}));
}

TEST_F(SettingsSceneTest, PanelSlidesOutAndBackByState) {
  RecordClicks();
  // The scene's close button only publishes a click; this handler turns it into state 1, which
  // sends the panel away.
  auto close = tenring::VButton::onClick().Subscribe([](tenring::VButton* b) {
    if (b->nameObject == "settings_close") tenring::VUIAnimator::SetState("settings", 1);
  });
  auto* panel = On<tenring::VUIAnimator>("SettingsPanel");
  ClickAt({540, 320});
  h.StepSeconds(0.15);
  EXPECT_TRUE(panel->object().activeSelf());  // still sliding
  EXPECT_LT(panel->rectTrans->anchoredPosition().y, -10.f);
  // The panel is deactivated at the end of its slide, here 0.15 + 0.25 = 0.4 s after the click.
  h.StepSeconds(0.25);
  EXPECT_FALSE(panel->object().activeSelf());
  EXPECT_NEAR(panel->rectTrans->anchoredPosition().y, -1200.f, 1e-3f);
  ClickSwitch(0);  // nothing to hit while it is away
  EXPECT_TRUE(VPreferences::soundEnabled().Value());

  tenring::VUIAnimator::SetState("settings", 0);
  // Coming back, the object is active at once, before the slide has run, or nothing would be seen
  // moving.
  EXPECT_TRUE(panel->object().activeSelf());
  h.StepSeconds(0.4);
  EXPECT_NEAR(panel->rectTrans->anchoredPosition().y, 0.f, 1e-3f);
  // The click stream is static and outlives the test, so the handler has to be removed by hand.
  close.Dispose();
}

TEST_F(SettingsSceneTest, ToastShowsAMessage) {
  auto* toast = On<tenring::VToast>("Toast");
  EXPECT_FALSE(toast->object().activeSelf());
  tenring::VToast::Show("Settings saved");
  h.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1.f);
  EXPECT_EQ(toast->uiText->text, "Settings saved");
}

}  // namespace
