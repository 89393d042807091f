/*
 * Sends simulated pointer input at small UI layouts and checks which object gets which event.
 * Recorded objects write entries such as "Front:down" to log, so one comparison covers both the
 * receiver and the order. Press, Move and Release take effect with the next h.Step, while after
 * h.Click the result can be checked at once. Positions are offsets from CENTER chosen to fall on
 * one image, on both or on neither, so changing a box's place or size can change what a test
 * proves.
 */
#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiFixture.h"

namespace tr::ui::test {
namespace {

using Log = std::vector<std::string>;

// Lets through only the right half of its object's rectangle.
class RightHalfOnly : public Component, public IRaycastFilter {
 public:
  // In this file's layouts local x is 0 at the middle of the rectangle, so points left of the
  // middle are refused and whatever lies below gets its chance.
  bool IsRaycastLocationValid(glm::vec2 screenPoint) override {
    glm::vec2 local;
    GetComponent<RectTransform>()->ScreenPointToLocalPoint(screenPoint, local);
    return local.x >= 0.f;
  }
};

// Two overlapping 200×200 images: Back drawn first, Front over it.
class PointerTest : public UiTest {
 protected:
  // Measured from the centre, Back covers x from -100 to 100 and Front from -50 to 150. So 40 lies
  // in both, -80 only in Back, and 130, used further down, only in Front.
  PointerTest() {
    back = &ImageBox("Back", {0, 0}, {200, 200});
    front = &ImageBox("Front", {50, 0}, {200, 200});
    Record(back->object());
    Record(front->object());
  }
  Image* back = nullptr;
  Image* front = nullptr;
  const glm::vec2 overlap = CENTER + glm::vec2(40, 0);  // inside both
  const glm::vec2 backOnly = CENTER + glm::vec2(-80, 0);
};

TEST_F(PointerTest, TopmostRaycastTargetReceivesThePress) {
  h.Click(0, overlap);
  EXPECT_EQ(log, (Log{"Front:down", "Front:up", "Front:click"}));
}

// The raycast list is kept between input frames; each kind of change must still reach the next click.
TEST_F(PointerTest, ChangesBetweenInputFramesReachTheNextClick) {
  RectTransform& f = *front->rectTransform();
  // Each entry takes Front away from the overlap point when given false and restores it when given
  // true. For example, at 10 wide or at a scale of 0.05 Front covers only 45 to 55, which misses
  // 40.
  const std::pair<const char*, void (*)(RectTransform&, bool)> changes[] = {
      {"size", [](RectTransform& r, bool on) { r.sizeDelta = on ? glm::vec2(200, 200) : glm::vec2(10, 10); }},
      {"move", [](RectTransform& r,
                  bool on) { r.transform().SetLocalPosition(glm::vec3(on ? 50.f : 500.f, 0.f, 0.f)); }},
      {"anchored",
       [](RectTransform& r, bool on) {
         r.SetAnchoredPosition({on ? 50.f : -500.f, 0.f});
       }},
      {"active", [](RectTransform& r, bool on) { r.object().SetActive(on); }},
      {"graphic", [](RectTransform& r, bool on) { r.object().GetComponent<Image>()->SetEnabled(on); }},
      {"scale", [](RectTransform& r, bool on) { r.transform().SetLocalScale(glm::vec3(on ? 1.f : 0.05f)); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    // This click makes sure a raycast list exists before the change, so a list that was not
    // renewed would show up in the next click.
    h.Click(0, overlap);
    change(f, false);
    h.Step();
    log.clear();
    h.Click(0, overlap);
    EXPECT_EQ(log, (Log{"Back:down", "Back:up", "Back:click"}));
    change(f, true);
    h.Step();
    log.clear();
    h.Click(0, overlap);
    EXPECT_EQ(log, (Log{"Front:down", "Front:up", "Front:click"}));
    log.clear();
  }
}

TEST_F(PointerTest, WhatDoesNotCatchPointersLetsThemThrough) {
  struct Case {
    const char* name;
    void (*setUp)(Image& front);
  };
  const Case cases[] = {
      {"raycastTarget off", [](Image& f) { f.raycastTarget = false; }},
      {"group blocks no raycasts",
       [](Image& f) { f.object().AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
      {"parent group blocks no raycasts",
       [](Image& f) {
         // The group sits on a new parent, not on the image, so the setting must also be looked up
         // through the ancestors.
         RectTransform& holder = CreateUiObject("Holder", f.transform().parent());
         holder.sizeDelta = {1920, 1080};
         holder.object().AddComponent<CanvasGroup>()->blocksRaycasts = false;
         f.transform().SetParent(&holder.transform(), false);
       }},
      {"hit filter rejects", [](Image& f) { f.object().AddComponent<RightHalfOnly>(); }},
      {"inactive", [](Image& f) { f.object().SetActive(false); }},
      {"disabled", [](Image& f) { f.SetEnabled(false); }},
  };
  // Each case makes a Front of its own, and the original would catch the click in its place.
  DestroyNow(&front->object());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    Image& f = ImageBox(std::string("Front ") + c.name, {50, 0}, {200, 200});
    Record(f.object());
    // Some cases change the image itself and others what surrounds it, but the click must reach
    // Back in each of them.
    c.setUp(f);
    // Front's left part (x < 0 in its rectangle) overlaps Back.
    h.Click(0, CENTER + glm::vec2(-20, 0));
    EXPECT_EQ(log, (Log{"Back:down", "Back:up", "Back:click"}));
    // Without this, the image of one case would still be there in the next and could affect its
    // result.
    DestroyNow(&f.object());
  }
}

TEST_F(PointerTest, HitFilterAcceptsWhereItAllows) {
  front->object().AddComponent<RightHalfOnly>();
  // 30 to the right of Front's middle, which is at 50.
  h.Click(0, CENTER + glm::vec2(80, 0));  // right half of Front
  EXPECT_EQ(log, (Log{"Front:down", "Front:up", "Front:click"}));
}

TEST_F(PointerTest, EventsBubbleToTheNearestHandler) {
  // An image without handlers inside Front: Front handles its events.
  ImageBox("Icon", {0, 0}, {50, 50}, front->rectTransform());
  h.Click(0, CENTER + glm::vec2(50, 0));
  EXPECT_EQ(log, (Log{"Front:down", "Front:up", "Front:click"}));
}

TEST_F(PointerTest, ClickOnlyWhenReleasedOverThePressedElement) {
  h.Press(0, overlap);
  h.Step();
  h.Release(0, backOnly);
  h.Step();
  // The up event goes to Front, where the press began. Back is under the pointer by then but gets
  // nothing, and nobody gets a click.
  EXPECT_EQ(log, (Log{"Front:down", "Front:up"}));

  log.clear();
  h.Press(0, backOnly);
  h.Step();
  h.Release(0, backOnly + glm::vec2(3, 3));  // moved a little, still over Back
  h.Step();
  EXPECT_EQ(log, (Log{"Back:down", "Back:up", "Back:click"}));

  log.clear();
  h.Press(0, backOnly);
  h.Step();
  h.Release(0, CENTER + glm::vec2(400, 400));  // over nothing
  h.Step();
  EXPECT_EQ(log, (Log{"Back:down", "Back:up"}));
}

TEST_F(PointerTest, DragBeginsAfterTenReferencePixels) {
  struct Case {
    glm::ivec2 screen;
    float move;  // window pixels
    bool begins;
  };
  // 10 reference pixels are 10 window pixels at 1920×1080 and 5 at 960×540.
  const Case cases[] = {{{1920, 1080}, 9.f, false},
                        {{1920, 1080}, 10.5f, true},
                        {{960, 540}, 4.5f, false},
                        {{960, 540}, 5.5f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + " move " + std::to_string(c.move));
    Screen::SetSize(c.screen.x, c.screen.y);
    // Lets the layout take up the new window size before any input is sent.
    h.Step();
    log.clear();
    // The layout positions are in 1920×1080 pixels. At 960×540 the factor is 0.5, so the press
    // still lands on Back.
    const glm::vec2 scale = glm::vec2(c.screen) / glm::vec2(1920, 1080);
    const glm::vec2 start = backOnly * scale;
    h.Press(0, start);
    h.Step();
    h.Move(0, start + glm::vec2(0, c.move));
    h.Step();
    h.Release(0, start + glm::vec2(0, c.move));
    h.Step();
    // A drag that stays on the element it began on still clicks.
    if (c.begins)
      EXPECT_EQ(log, (Log{"Back:down", "Back:begin", "Back:drag", "Back:up", "Back:click", "Back:end"}));
    else
      EXPECT_EQ(log, (Log{"Back:down", "Back:up", "Back:click"}));
  }
}

TEST_F(PointerTest, DragStaysWithTheElementThatBeganIt) {
  // The drag ends at 130, beyond Back's right edge at 100, so Front is under the pointer at the
  // release.
  h.Drag(0, backOnly, CENTER + glm::vec2(130, 0), 4);
  ASSERT_FALSE(log.empty());
  // rfind with position 0 finds the text only at the very beginning, so this checks the prefix:
  // Front must not log anything.
  for (const auto& entry : log) EXPECT_EQ(entry.rfind("Back:", 0), 0u) << entry;
  EXPECT_EQ(std::count(log.begin(), log.end(), "Back:begin"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Back:end"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Back:click"), 0);  // released over Front
  EXPECT_GE(std::count(log.begin(), log.end(), "Back:drag"), 3);
}

TEST_F(PointerTest, PointersAreTrackedSeparately) {
  h.Press(0, backOnly);
  h.Press(1, CENTER + glm::vec2(130, 0));
  h.Step();
  h.Release(1, CENTER + glm::vec2(130, 0));
  h.Step();
  h.Release(0, backOnly);
  h.Step();
  // Pointer 1 goes down, up and clicks on Front while pointer 0 is still held, and the press on
  // Back must survive that and still click.
  EXPECT_EQ(log, (Log{"Back:down", "Front:down", "Front:up", "Front:click", "Back:up", "Back:click"}));
}

TEST_F(PointerTest, PointerOverUiAndScrollGoToWhatIsUnderThePointer) {
  // 500 to the right is beyond both images, so pointer 3 is known to the system but over nothing.
  h.Press(3, CENTER + glm::vec2(500, 0), true);
  h.Press(4, backOnly, true);
  h.Step();
  EXPECT_FALSE(EventSystem::IsPointerOverUI(3));
  EXPECT_TRUE(EventSystem::IsPointerOverUI(4));
  EXPECT_FALSE(EventSystem::IsPointerOverUI(7));  // never seen
  h.Release(4, backOnly, true);
  h.Step();
  EXPECT_TRUE(EventSystem::IsPointerOverUI(4));  // in the frame it was lifted
  // A lifted pointer counts for the frame of its release and is forgotten in the next.
  h.Step();
  EXPECT_FALSE(EventSystem::IsPointerOverUI(4));

  log.clear();
  // Scrolling needs no press: the event goes straight to the topmost image at its position.
  h.input().QueuePointer({PointerEvent::Type::Scroll, Input::MOUSE_LEFT, overlap, {0, 1}, false});
  h.Step();
  EXPECT_EQ(log, (Log{"Front:scroll"}));
}

TEST_F(PointerTest, MasksClipRaycasts) {
  RectTransform& viewport = Box("Viewport", {-300, 0}, {100, 100});
  viewport.object().AddComponent<RectMask2D>();
  Image& inside = ImageBox("Clipped", {0, 0}, {400, 100}, &viewport);
  Record(inside.object());
  h.Click(0, CENTER + glm::vec2(-300, 0));
  // The image covers x from -500 to -100 but the viewport only -350 to -250, so -150 hits the
  // image's rectangle and must still be refused. The log holds the first click alone.
  h.Click(0, CENTER + glm::vec2(-150, 0));  // on the clipped image, outside the mask
  EXPECT_EQ(log, (Log{"Clipped:down", "Clipped:up", "Clipped:click"}));
}

TEST_F(PointerTest, ADragInsideAScrollViewReleasesTheButtonItStartedOn) {
  RectTransform& view = Box("View", {0, -300}, {400, 200});
  view.object().AddComponent<Image>();
  // Three times as wide as the view, so there is room to scroll sideways.
  RectTransform& content = Box("Content", {0, 0}, {1200, 200}, &view);
  auto* scroll = view.object().AddComponent<ScrollRect>();
  scroll->content = content.SelfAs<RectTransform>();
  scroll->vertical = false;
  // The content does not glide on after the release, so the button is still in reach of the click
  // at the end.
  scroll->inertia = false;
  Image& buttonImage = ImageBox("Item", {0, 0}, {100, 100}, &content);
  auto* button = buttonImage.object().AddComponent<Button>();
  int clicks = 0;
  button->onClick.Connect([&] { ++clicks; });
  const glm::vec2 at = CENTER + glm::vec2(0, -300);

  h.Press(0, at);
  h.Step();
  EXPECT_EQ(button->currentState(), Selectable::SelectionState::Pressed);
  // 30 pixels are past the drag threshold of 10. The scroll view takes over the drag, and the
  // button has to give up its pressed state.
  h.Move(0, at + glm::vec2(-30, 0));
  h.Step();
  EXPECT_NE(button->currentState(), Selectable::SelectionState::Pressed);
  EXPECT_TRUE(scroll->dragging());
  h.Move(0, at + glm::vec2(-5, 0));
  h.Step();
  h.Release(0, at + glm::vec2(-5, 0));  // back over the button
  h.Step();
  // The pointer is back over the button at the release, but the press was given up when the
  // scrolling began. Where one element takes both press and drag, as in
  // DragBeginsAfterTenReferencePixels, the click does come.
  EXPECT_EQ(clicks, 0);

  // A fresh click works, so the cancelled press left nothing behind in the button.
  h.Click(0, at + glm::vec2(-5, 0), true);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, TriggerPublishesTheEventsOfItsObject) {
  auto& trigger = EventTrigger::Of(back->object());
  std::vector<glm::vec2> drags;
  trigger.onDrag.Connect([&](const PointerEventData& e) { drags.push_back(e.delta); });
  int begins = 0;
  trigger.onBeginDrag.Connect([&](const PointerEventData& e) {
    ++begins;
    // The drag begins only after the pointer has moved, yet pressPosition must still be the point
    // where it went down.
    EXPECT_EQ(e.pressPosition, backOnly);
  });
  h.Drag(0, backOnly, backOnly + glm::vec2(0, -100), 4);
  EXPECT_EQ(begins, 1);
  // 100 pixels in four moves are 25 each. The first is already past the threshold, so it both
  // begins the drag and counts as a drag event, and delta holds one move, not the whole way.
  ASSERT_EQ(drags.size(), 4u);
  EXPECT_EQ(drags.back(), glm::vec2(0, -25));
}

}  // namespace
}  // namespace tr::ui::test
