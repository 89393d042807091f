/*
 * Drives a Button with simulated pointers and checks how it looks and when it clicks. Pointer
 * input is queued on h and takes effect with a step; then the test reads the tint from the image's
 * crossFadeColor, or the sprite shown, and the number of clicks counted through onClick. The tint
 * is kept apart from the image's own color, which lets a test see that the color is untouched.
 */
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace tr::ui::test {
namespace {

class ButtonTest : public UiTest {
 protected:
  ButtonTest() {
    image = &ImageBox("Button", {0, 0}, {300, 100});
    image->color = Color(0.2f, 0.4f, 0.6f, 1.f);
    button = image->object().AddComponent<Button>();
    // Without a fade the tint reaches its target within the step, so tests can compare it exactly.
    // The fade test sets its own duration.
    button->colors.fadeDuration = 0.f;
    button->onClick.Connect([this] { ++clicks; });
  }
  Color Tint() const { return image->crossFadeColor; }
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ColourTintFollowsTheState) {
  const ColorBlock& c = button->colors;
  EXPECT_EQ(Tint(), c.normalColor);

  h.Move(0, CENTER + glm::vec2(0, 300), false);  // a mouse over nothing
  h.Step();
  h.Move(0, CENTER, false);
  h.Step();
  EXPECT_EQ(Tint(), c.highlightedColor);
  h.Press(0, CENTER, false);
  h.Step();
  EXPECT_EQ(Tint(), c.pressedColor);
  h.Release(0, CENTER, false);
  h.Step();
  EXPECT_EQ(Tint(), c.highlightedColor);  // the mouse is still over it
  EXPECT_EQ(clicks, 1);

  h.Click(1, CENTER + glm::vec2(100, 0), true);
  EXPECT_EQ(clicks, 2);
  h.Move(0, CENTER + glm::vec2(0, 300), false);
  h.Step();
  EXPECT_EQ(Tint(), c.normalColor);  // the lifted finger and the mouse have left

  // The tint leaves the game's own colour alone.
  EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.6f, 1.f));
}

TEST_F(ButtonTest, TintFadesOverItsDuration) {
  button->colors.fadeDuration = 0.1f;
  h.Press(0, CENTER);
  h.Step();
  // One step starts the fade but does not finish it; a further 0.1 s does.
  EXPECT_NE(Tint(), button->colors.pressedColor);
  h.StepSeconds(0.1);
  EXPECT_EQ(Tint(), button->colors.pressedColor);
}

TEST_F(ButtonTest, NotInteractableShowsDisabledAndDoesNotClick) {
  struct Case {
    const char* name;
    void (*disable)(Button& b);
  };
  const Case cases[] = {
      {"itself", [](Button& b) { b.SetInteractable(false); }},
      {"its group", [](Button& b) { b.object().AddComponent<CanvasGroup>()->interactable = false; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.disable(*button);
    h.Step();
    EXPECT_EQ(Tint(), button->colors.disabledColor);
    h.Click(0, CENTER, true);
    // Calling Press from code must be refused too, not just pointer clicks.
    button->Press();
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    // Undoes whichever way the case used, so the next one starts with an interactable button. The
    // group exists only if the case added it.
    if (auto* g = button->GetComponent<CanvasGroup>()) DestroyNow(g);
    h.Step();
    EXPECT_EQ(Tint(), button->colors.normalColor);
  }
  // The same click now counts, so the zeros above came from the disabled state.
  h.Click(0, CENTER, true);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, SpriteSwapShowsTheStateSpriteAndKeepsTheImageSprite) {
  auto normal = Sprite::Create(Texture::White());
  auto pressed = Sprite::Create(Texture::Placeholder());
  image->sprite = normal;
  button->transition = Selectable::Transition::SpriteSwap;
  // No other state sprite is set, so after the release the image shows its own sprite again. The
  // swap goes through activeSprite and leaves image->sprite as it was.
  button->spriteState.pressedSprite = pressed;
  h.Press(0, CENTER);
  h.Step();
  EXPECT_EQ(image->activeSprite(), pressed.get());
  h.Release(0, CENTER);
  h.Step();
  EXPECT_EQ(image->activeSprite(), normal.get());
  EXPECT_EQ(image->sprite.get(), normal.get());
}

TEST_F(ButtonTest, OnlyThePrimaryButtonClicks) {
  h.Click(Input::MOUSE_RIGHT, CENTER);
  EXPECT_EQ(clicks, 0);
  h.Click(Input::MOUSE_LEFT, CENTER);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tr::ui::test
