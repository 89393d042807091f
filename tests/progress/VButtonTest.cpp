/*
 * Drives VButton through scenes built from JSON, with clicks sent by the fixture's harness as
 * mouse events rather than by calling the button. A test loads a canvas, finds the button by
 * object name, then clicks or sets its state and compares the sprite, colour, state, sound or log
 * that results. Published clicks gather in the fixture's list from RecordClicks onwards, so a test
 * that checks them subscribes before its first click. Loading again replaces the scene, which is
 * why looping tests look their components up anew on each pass.
 */
#include <gtest/gtest.h>

#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "progress/VButton.h"
#include "range/VSound.h"
#include "tests/progress/WidgetFixture.h"
#include "ui/VUIAnimator.h"

namespace {
using tenring::VButton;
using tenring::test::CanvasScene;

class VButtonTest : public tenring::test::WidgetTest {};

// An image button at the canvas centre with n generated sprites.
std::string ImageButton(const std::string& fields, bool withAnimator = false) {
  // The fields text is pasted in unescaped as the value of "fields", so it must be a complete JSON
  // object.
  std::string components = R"({"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
      {"type": "Image", "fields": {"color": [0.2, 0.1, 0.3, 0.5]}},
      {"type": "VButton", "fields": )" +
                           fields + "}";
  if (withAnimator) components += R"(, {"type": "VUIAnimator", "fields": {"nameAnimator": "b"}})";
  return CanvasScene(R"({"name": "Btn", "components": [)" + components + "]}");
}

TEST_F(VButtonTest, AutoChangeStateCyclesThroughTheSpritesAndPublishesNothing) {
  Load(ImageButton(R"({"nameObject": "cycle", "isAutoChangeState": true, "soundNames": ["-", "-"],
                       "sprites": ["textures/switch_off.json", "textures/switch_on.json"]})"));
  RecordClicks();
  auto* b = On<VButton>("Btn");
  auto* img = b->GetComponent<tr::ui::Image>();
  std::vector<int> states;
  for (int i = 0; i < 3; ++i) {
    ClickAt({0, 0});
    states.push_back(b->state);
    // The state doubles as the index into sprites, so the image must already show the new entry
    // when the click returns.
    EXPECT_EQ(img->sprite.get(), b->sprites[static_cast<size_t>(b->state.Value())].get());
  }
  // Starting from 0 with two sprites, three clicks give 1, back to 0, then 1.
  EXPECT_EQ(states, (std::vector<int>{1, 0, 1}));
  EXPECT_TRUE(published.empty());
}

TEST_F(VButtonTest, PlainClickPublishesNameAndIdOnceForEverySubscriber) {
  Load(ImageButton(R"({"nameObject": "shop", "id": 7})"));
  RecordClicks();
  int second = 0;
  auto other = VButton::onClick().Subscribe([&](VButton*) { ++second; });
  ClickAt({0, 0});
  ClickAt({400, 0});  // beside the button: nothing
  // The handler writes to the local second, so it is disposed while that variable still exists.
  other.Dispose();
  EXPECT_EQ(published, (std::vector<std::pair<std::string, int>>{{"shop", 7}}));
  EXPECT_EQ(second, 1);
}

TEST_F(VButtonTest, ButtonWithoutImageIsClickedThroughItsButton) {
  Load(CanvasScene(
      R"({"name": "Plain", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
      {"type": "RawImage"}, {"type": "Button"}, {"type": "VButton", "fields": {"nameObject": "plain", "id": 2,
      "isAutoChangeState": true}}]})"));
  RecordClicks();
  ClickAt({0, 0});
  // Without an image the state is not followed and the click is published.
  EXPECT_EQ(published, (std::vector<std::pair<std::string, int>>{{"plain", 2}}));
  // Auto change is on, yet the state stays 0 because there is no Image to show it.
  EXPECT_EQ(On<VButton>("Plain")->state, 0);
}

TEST_F(VButtonTest, StatesWithoutASpriteAreTintedUnlessAPanelAnimatorOwnsTheColour) {
  struct Case {
    int state;
    bool animator;
    tr::Color expected;
  };
  const tr::Color start{0.2f, 0.1f, 0.3f, 0.5f};
  // The start colour is multiplied by state + 1 and alpha becomes 1: state 2 turns 0.2, 0.1, 0.3
  // into 0.6, 0.3, 0.9, and state 1 doubles them. With an animator even the alpha of 0.5 is kept.
  for (const Case& c : {Case{2, false, {0.6f, 0.3f, 0.9f, 1.f}}, Case{1, false, {0.4f, 0.2f, 0.6f, 1.f}},
                        Case{2, true, start}}) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " animator " << c.animator);
    // One sprite: state 0 shows it, every later state is beyond the list.
    Load(ImageButton(R"({"nameObject": "tint", "sprites": ["textures/switch_on.json"]})", c.animator));
    auto* b = On<VButton>("Btn");
    auto* img = b->GetComponent<tr::ui::Image>();
    EXPECT_EQ(img->sprite.get(), b->sprites[0].get());
    // Assigning the state is enough to refresh the image; no click or NextState call is involved.
    b->state = c.state;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(img->color[i], c.expected[i], 1e-5f) << i;
  }
}

TEST_F(VButtonTest, NextStateWrapsAtTheSpriteCountAndAlternatesWithFewSprites) {
  Load(ImageButton(R"({"nameObject": "n"})"));
  auto* b = On<VButton>("Btn");
  auto sprite = tr::Sprite::Create(tr::Texture::White());
  struct Case {
    size_t sprites;
    std::vector<int> expected;
  };
  // Three sprites wrap from 2 to 0. With none or one the count is no use as a modulus, so the
  // state flips between 0 and 1.
  for (const Case& c : {Case{0, {1, 0, 1, 0}}, Case{1, {1, 0, 1, 0}}, Case{3, {1, 2, 0, 1}}}) {
    b->sprites.assign(c.sprites, tr::ui::SpriteRef(sprite));
    // The same button serves every case, so the state left by the previous one has to be cleared.
    b->state = 0;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
      b->NextState();
      seen.push_back(b->state);
    }
    EXPECT_EQ(seen, c.expected) << c.sprites << " sprites";
  }
}

TEST_F(VButtonTest, StateSoundPlaysTheTapSoundForAnEmptyEntryAndNothingForADash) {
  // Both values are JSON literals with their quotes, ready to paste into the array. The dash runs
  // second, so it also proves that the first pass's tap sound is no longer playing after the
  // reload.
  for (const char* sound : {"\"\"", "\"-\""}) {
    Load(ImageButton(std::string(R"({"nameObject": "s", "soundNames": [)") + sound + "]}"));
    ClickAt({0, 0});
    EXPECT_EQ(tenring::VSound::IsPlaying(tenring::VSound::TAP_CLIP_NAME), std::string(sound) == "\"\"")
        << sound;
  }
}

TEST_F(VButtonTest, GetButtonFindsInactiveButtonsCachesThemAndReportsUnknownNames) {
  Load(CanvasScene(R"({"name": "Hidden", "active": false, "components": [{"type": "RectTransform"},
      {"type": "Image"}, {"type": "VButton", "fields": {"nameObject": "choose", "id": 3}}]},
      {"name": "Other", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "VButton", "fields": {"nameObject": "choose", "id": 4}}]})"));
  VButton* hidden = VButton::GetButton("choose", 3);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->object().name(), "Hidden");
  EXPECT_EQ(VButton::GetButton("choose", 3), hidden);
  // Both buttons share the name "choose", so the id has to take part in the lookup and in the
  // cache.
  EXPECT_EQ(VButton::GetButton("choose", 4)->object().name(), "Other");
  EXPECT_FALSE(h.log().Contains("не существует"));

  EXPECT_EQ(VButton::GetButton("missing", 0), nullptr);
  EXPECT_TRUE(h.log().Contains("Кнопки с именем <b>missing>/b> не существует"));
  EXPECT_EQ(VButton::GetButton("choose", 5), nullptr);  // a known name with another id
  // One line for the unknown name and one for the unknown id; the successful lookups above added
  // none.
  EXPECT_EQ(h.log().Count("не существует"), 2);

  // A cached button that is gone is not handed out again.
  tr::DestroyNow(&hidden->object());
  EXPECT_EQ(VButton::GetButton("choose", 3), nullptr);
}

}  // namespace
