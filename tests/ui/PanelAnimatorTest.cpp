/*
 * Drives the interface animations and the shaped button through real frames, from scenes written
 * as JSON. The panel tests call the static VUIAnimator functions by name, step the engine and read
 * back position, scale, colour and visibility. The next tests follow a sprite sequence through its
 * loops and fade, and a scale pulse. The last two click at chosen points and read from the
 * published events which of two overlapping buttons was hit. RecordClicks has to run before the
 * clicks for those events to be collected.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "progress/VButton.h"
#include "tests/progress/WidgetFixture.h"
#include "ui/CustomShapeButton.h"
#include "ui/ScaleLoopAnimation.h"
#include "ui/VAnimator.h"
#include "ui/VUIAnimator.h"

namespace {
using tenring::VUIAnimator;
using tenring::test::CanvasScene;

class PanelAnimatorTest : public tenring::test::WidgetTest {};

// Two panels named "shop" (one inactive) and one named "menu". State 0 on screen, state 1 off
// screen and hidden, state 2 keeps the position and is hidden, state 3 only tints.
const std::string PANELS = CanvasScene(R"(
  {"name": "ShopA", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "VUIAnimator", "fields": {
    "nameAnimator": "shop", "stateList": [
      {"time": 0.5, "pos": [0, 0], "scale": [1, 1, 1], "color": [1, 1, 1, 1], "ease": "Linear", "active": true},
      {"time": 0.5, "pos": [1000, 0], "ease": "Linear", "active": false},
      {"time": 0.5, "active": false},
      {"time": 0.5, "color": [1, 0, 0, 1], "active": true}]}}]},
  {"name": "ShopB", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"},
    {"type": "VUIAnimator", "fields": {"nameAnimator": "shop", "stateList": [
      {"time": 0.5, "pos": [0, 0], "active": true}, {"time": 0.5, "pos": [0, 500], "active": true}]}}]},
  {"name": "Menu", "components": [{"type": "RectTransform"}, {"type": "Image"},
    {"type": "VUIAnimator", "fields": {"nameAnimator": "menu", "stateList": [{"time": 0.2, "pos": [5, 5]}]}}]})");

TEST_F(PanelAnimatorTest, SetStateMovesEveryAnimatorOfTheNameInactiveOnesIncluded) {
  Load(PANELS);
  auto* a = On<VUIAnimator>("ShopA");
  auto* b = On<VUIAnimator>("ShopB");
  VUIAnimator::SetState("shop", 1);
  // ShopB starts inactive, so a search limited to active objects would miss it. Its state 1 is an
  // active one, which switches it on at the call, before a frame has run.
  EXPECT_TRUE(b->object().activeSelf());
  EXPECT_EQ(b->state, 1);
  h.StepSeconds(0.25);
  // The slide covers 1000 units in 30 frames, about 33 a frame, so a tolerance of 40 allows for
  // one frame either way.
  EXPECT_NEAR(a->rectTrans->anchoredPosition().x, 500.f, 40.f);  // linear, half way
  EXPECT_TRUE(a->object().activeSelf());
  // Together with the first wait this makes 0.55 s, just past the 0.5 s move, so the end position
  // and the hiding can both be checked.
  h.StepSeconds(0.3);
  EXPECT_NEAR(a->rectTrans->anchoredPosition().x, 1000.f, 1e-3f);
  EXPECT_FALSE(a->object().activeSelf());  // an invisible state hides it once there
  EXPECT_NEAR(b->rectTrans->anchoredPosition().y, 500.f, 1e-3f);
  EXPECT_NEAR(On<VUIAnimator>("Menu")->rectTrans->anchoredPosition().x, 5.f,
              1e-3f);  // its own first state only

  // Back: the hidden one is shown again and slides home.
  VUIAnimator::SetState("shop", 0);
  // Read before any step: the panel has to be switched on when the state is set, or its slide back
  // would go unseen.
  EXPECT_TRUE(a->object().activeSelf());
  h.StepSeconds(0.6);
  EXPECT_NEAR(a->rectTrans->anchoredPosition().x, 0.f, 1e-3f);
}

TEST_F(PanelAnimatorTest, StatesOutsideTheListAndUnknownNamesDoNothing) {
  Load(PANELS);
  auto* a = On<VUIAnimator>("ShopA");
  // The first state plays by itself after loading. Letting it finish first keeps its move from
  // overwriting the position set by hand below.
  h.StepSeconds(0.6);
  a->rectTrans->SetAnchoredPosition({30.f, 40.f});
  // ShopA has four states, 0 to 3, so 4 is the first index past the end. The hand-set position
  // belongs to no state, so a stray move would show.
  for (int x : {4, -1, 99}) {
    VUIAnimator::SetState("shop", x);
    h.StepSeconds(0.6);
    EXPECT_EQ(a->rectTrans->anchoredPosition(), glm::vec2(30.f, 40.f)) << x;
    EXPECT_TRUE(a->object().activeSelf()) << x;
  }
  VUIAnimator::SetState("nobody", 1);
  h.Step();
  EXPECT_EQ(a->rectTrans->anchoredPosition(), glm::vec2(30.f, 40.f));
}

TEST_F(PanelAnimatorTest, KeepSentinelsLeaveThePropertyAndAHiddenStateInPlaceDoesNotHide) {
  Load(PANELS);
  auto* a = On<VUIAnimator>("ShopA");
  h.StepSeconds(0.6);
  // Position and scale are set to values that no state holds, so an animator that wrote either one
  // would be caught.
  a->rectTrans->SetAnchoredPosition({30.f, 40.f});
  a->transform().SetLocalScale(glm::vec3(2.f));
  VUIAnimator::SetState("shop", 3);
  h.StepSeconds(0.6);
  EXPECT_EQ(a->rectTrans->anchoredPosition(), glm::vec2(30.f, 40.f));
  EXPECT_EQ(a->transform().localScale(), glm::vec3(2.f));
  // State 3 fades from white to red, so the green channel falling from 1 to 0 shows that the tint
  // did run while the rest stayed put.
  EXPECT_NEAR(a->image->color.g, 0.f, 1e-4f);
  VUIAnimator::SetState("shop", 2);  // not active, position kept: nothing completes, nothing hides
  h.StepSeconds(0.6);
  EXPECT_TRUE(a->object().activeSelf());
}

TEST_F(PanelAnimatorTest, ANewStatePausesTheRunningMoveAndSetDefaultJumps) {
  Load(PANELS);
  auto* a = On<VUIAnimator>("ShopA");
  h.StepSeconds(0.6);
  VUIAnimator::SetState("shop", 1);
  h.StepSeconds(0.25);
  VUIAnimator::SetState("shop", 2);  // keeps the position: the slide stops where it is
  // Taken straight after the call, without a step. The exact comparison below then fails if the
  // paused slide writes the position even once more.
  const float stopped = a->rectTrans->anchoredPosition().x;
  h.StepSeconds(0.6);
  EXPECT_EQ(a->rectTrans->anchoredPosition().x, stopped);
  // State 1 hides the panel when its slide ends. Still being active 0.6 s later shows that the
  // interrupted slide's ending was dropped along with its movement.
  EXPECT_TRUE(a->object().activeSelf());

  // No frame runs between this call and the checks, so the default state has to be applied
  // directly and not by an animation.
  VUIAnimator::SetDefault("shop");
  EXPECT_EQ(a->rectTrans->anchoredPosition(), glm::vec2(0.f));
  EXPECT_EQ(a->state, 0);
}

TEST_F(PanelAnimatorTest, FrameAnimationPlaysItsLoopsThenFadesAndHides) {
  Load(CanvasScene(R"({"name": "Spark", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "VAnimator", "fields": {"loopCount": 2, "frameList": [
        {"sprite": "textures/switch_on.json", "timeMin": 0.1, "timeMax": 0.1},
        {"sprite": "textures/switch_off.json", "timeMin": 0.1, "timeMax": 0.1},
        {"sprite": "textures/switch_on.json", "timeMin": 0.1, "timeMax": 0.1}]}}]})"));
  auto* anim = On<tenring::VAnimator>("Spark");
  auto* img = anim->GetComponent<tr::ui::Image>();
  int frames = 1;  // the first is shown on enable
  int last = anim->currentFrame;
  // The cap of 60 frames is one second, while two loops of three 0.1 s frames need about 0.6 s. It
  // ends the loop if the animation never finishes.
  for (int i = 0; i < 60 && anim->object().activeSelf(); ++i) {
    h.Step();
    if (anim->currentFrame != last || anim->currentLoopCount == 2) {
      // Changes count while fewer than two loops are done: the first frame, two changes, the wrap
      // back to the start and two more make 6. The step that completes the second loop is left
      // out.
      if (anim->currentLoopCount < 2) ++frames;
      last = anim->currentFrame;
    }
    if (anim->currentLoopCount == 2) break;
  }
  EXPECT_EQ(frames, 6);
  EXPECT_TRUE(anim->object().activeSelf());
  // The fade starts after the last loop. It is part way at 0.1 s, and by 0.25 s the object has
  // switched itself off.
  h.StepSeconds(0.1);
  EXPECT_GT(img->color.a, 0.f);
  EXPECT_LT(img->color.a, 1.f);  // fading
  h.StepSeconds(0.15);
  EXPECT_FALSE(anim->object().activeSelf());
}

TEST_F(PanelAnimatorTest, ScaleLoopPulsesBackAndForth) {
  Load(CanvasScene(R"({"name": "Pulse", "components": [{"type": "RectTransform"},
      {"type": "ScaleLoopAnimation", "fields": {"startScale": [1, 1, 1], "endScale": [2, 2, 2], "loopTime": 0.5}}]})"));
  auto* t = &On<tenring::ScaleLoopAnimation>("Pulse")->transform();
  // loopTime covers one direction: up to 2 at 0.5 s, back to 1 at 1.0 s. At 1.25 s the scale is
  // half way up again, which proves that the pulse repeats.
  h.StepSeconds(0.5);
  EXPECT_NEAR(t->localScale().x, 2.f, 0.05f);
  h.StepSeconds(0.5);
  EXPECT_NEAR(t->localScale().x, 1.f, 0.05f);
  h.StepSeconds(0.25);
  EXPECT_NEAR(t->localScale().x, 1.5f, 0.1f);
}

// A 30×30 texture, opaque but for its transparent top-left 10×10 corner, with 10-pixel borders.
std::shared_ptr<tr::Sprite> CornerSprite() {
  tr::Image pixels(30, 30, tr::Color(1.f));
  // Rows count from the bottom, so y from 20 to 29 is the top of the image.
  for (int y = 20; y < 30; ++y)
    for (int x = 0; x < 10; ++x) pixels.SetPixel(x, y, tr::Color(0.f));
  return tr::Sprite::Create(std::make_shared<tr::Texture>(std::move(pixels), "corner"), glm::vec4(-1.f),
                            glm::vec4(10.f));
}

// A 300×300 shaped button over a full-size button behind it.
const std::string SHAPED = CanvasScene(R"(
  {"name": "Behind", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [600, 600]}}, {"type": "Image"},
    {"type": "VButton", "fields": {"nameObject": "behind"}}]},
  {"name": "Shaped", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 300]}}, {"type": "Image"},
    {"type": "CustomShapeButton"}, {"type": "VButton", "fields": {"nameObject": "shaped"}}]})");

TEST_F(PanelAnimatorTest, TransparentPixelsLetThePointerThroughForSimpleAndSlicedImages) {
  Load(SHAPED);
  RecordClicks();
  auto* img = On<tr::ui::Image>("Shaped");
  img->sprite = CornerSprite();
  struct Case {
    tr::ui::Image::Type type;
    glm::vec2 point;  // from the element's lower-left corner
    const char* hit;
  };
  using T = tr::ui::Image::Type;
  // A simple image stretches 30 pixels to 300, ten times, so (40, 260) falls on pixel (4, 26),
  // inside the transparent corner. A sliced one keeps its borders 10 wide and stretches the
  // middle: the same point lands near pixel (11, 19), which is opaque, and the hole shrinks to the
  // outer 10 units, where (5, 295) still hits it.
  for (const Case& c : {Case{T::Simple, {15, 285}, "behind"}, Case{T::Simple, {40, 260}, "behind"},
                        Case{T::Simple, {150, 150}, "shaped"}, Case{T::Simple, {295, 295}, "shaped"},
                        Case{T::Sliced, {5, 295}, "behind"}, Case{T::Sliced, {40, 260}, "shaped"},
                        Case{T::Sliced, {150, 150}, "shaped"}, Case{T::Sliced, {295, 295}, "shaped"}}) {
    img->type = c.type;
    published.clear();
    // ClickAt measures from the centre of the canvas, where the button sits, so half its size
    // comes off: (15, 285) becomes (-135, 135).
    ClickAt(c.point - glm::vec2(150.f));
    // Stops the test when a click published nothing, as the next line reads the first entry.
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].first, c.hit)
        << "type " << static_cast<int>(c.type) << " at " << c.point.x << "," << c.point.y;
  }
}

TEST_F(PanelAnimatorTest, UnreadableMaskIsReportedAndTheFilterRemovesItself) {
  Load(SHAPED);
  RecordClicks();
  auto* img = On<tr::ui::Image>("Shaped");
  img->sprite =
      tr::Sprite::Create(std::make_shared<tr::Texture>(tr::Image(), "gpu-only"), glm::vec4(0, 0, 30, 30));
  ClickAt({0, 0});
  // The added newline ties the match to the end of the log line, so the message must end exactly
  // there.
  EXPECT_TRUE(h.log().Contains(std::string(tenring::CustomShapeButton::NOT_READABLE) + "\n"));
  EXPECT_EQ(img->GetComponent<tenring::CustomShapeButton>(), nullptr);
  // The press fell through to the button behind; the release, with the filter gone, landed on
  // the image: press and release on different buttons make no click.
  EXPECT_TRUE(published.empty());
  // Without its filter the image takes the next click as a whole.
  ClickAt({0, 0});
  EXPECT_EQ(published.back().first, "shaped");
  // Still one after two clicks: the filter removed itself on the first, so nothing was left to
  // report on the second.
  EXPECT_EQ(h.log().Count("Mask texture not readable"), 1);
}

}  // namespace
