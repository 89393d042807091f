#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "tests/platform/ui/UiFixture.h"

namespace tr::ui::test {
namespace {

// A 400×400 viewport at the canvas centre over a 400×1200 column anchored to its top.
class ScrollRectTest : public UiTest {
 protected:
  ScrollRectTest() {
    view = &Box("View", {0, 0}, {400, 400});
    view->object().AddComponent<Image>();
    view->object().AddComponent<RectMask2D>();
    content = &CreateUiObject("Content", &view->transform());
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1.f};
    content->sizeDelta = {0, 1200};
    content->SetAnchoredPosition({0, 0});
    scroll = view->object().AddComponent<ScrollRect>();
    scroll->content = content->SelfAs<RectTransform>();
    scroll->horizontal = false;
    h.Step();
  }
  float Y() { return content->anchoredPosition().y; }

  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, DragScrollsThenCoastsAndStaysInBounds) {
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);  // the top shows
  h.Press(0, CENTER);
  h.Step();
  for (int i = 1; i <= 5; ++i) {
    h.Move(0, CENTER + glm::vec2(0, 60.f * static_cast<float>(i)));
    h.Step();
  }
  // The first step passes the drag threshold; the four after it move the content.
  EXPECT_NEAR(Y(), 240.f, 1e-3f);
  h.Release(0, CENTER + glm::vec2(0, 300));
  h.Step();
  EXPECT_GT(scroll->velocity.y, 0.f);
  const float atRelease = Y();
  EXPECT_GT(atRelease, 240.f);  // inertia
  h.Step();
  EXPECT_GT(Y(), atRelease);
  h.StepSeconds(5.0);
  EXPECT_EQ(scroll->velocity, glm::vec2(0.f));
  EXPECT_GE(Y(), -0.01f);
  EXPECT_LE(Y(), 800.01f);
  const float resting = Y();
  h.Step(10);
  EXPECT_EQ(Y(), resting);
}

TEST_F(ScrollRectTest, ElasticPullPastTheEdgeSpringsBack) {
  h.Press(0, CENTER);
  h.Step();
  for (int i = 1; i <= 5; ++i) {
    h.Move(0, CENTER - glm::vec2(0, 40.f * static_cast<float>(i)));
    h.Step();
  }
  // Pulled down past the top by 160 after the threshold: it follows, but less than the finger.
  const float pulled = Y();
  EXPECT_LT(pulled, 0.f);
  EXPECT_GT(pulled, -160.f);
  h.Release(0, CENTER - glm::vec2(0, 200));
  h.StepSeconds(1.0);
  EXPECT_NEAR(Y(), 0.f, 0.5f);

  // A fling past the bottom comes back to the bottom edge.
  h.Drag(0, CENTER - glm::vec2(0, 150), CENTER + glm::vec2(0, 190), 2);
  scroll->velocity = glm::vec2(0, 20000);
  h.StepSeconds(2.0);
  EXPECT_NEAR(Y(), 800.f, 0.5f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-3f);
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEdges) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  h.Drag(0, CENTER, CENTER - glm::vec2(0, 150), 3);
  EXPECT_EQ(Y(), 0.f);
  h.Step(30);
  EXPECT_EQ(Y(), 0.f);
}

TEST_F(ScrollRectTest, ScrollbarFollowsTheViewAndMovesIt) {
  RectTransform& track = Box("Track", {220, 0}, {20, 400});
  RectTransform& handle = CreateUiObject("Handle", &track.transform());
  handle.SetAnchors({0, 0}, {1, 1});
  handle.sizeDelta = {0, 0};
  handle.object().AddComponent<Image>();
  auto* bar = track.object().AddComponent<Scrollbar>();
  bar->handleRect = handle.SelfAs<RectTransform>();
  bar->direction = Scrollbar::Direction::BottomToTop;
  scroll->verticalScrollbar = bar->SelfAs<Scrollbar>();
  std::vector<glm::vec2> changes;
  scroll->onValueChanged.Connect([&](glm::vec2 p) { changes.push_back(p); });
  h.Step();
  EXPECT_NEAR(bar->size(), 400.f / 1200.f, 1e-4f);
  EXPECT_NEAR(bar->value(), 1.f, 1e-4f);
  EXPECT_NEAR(handle.anchorMin.y, 2.f / 3.f, 1e-4f);

  scroll->SetVerticalNormalizedPosition(0.25f);
  h.Step();
  EXPECT_NEAR(Y(), 600.f, 1e-2f);
  EXPECT_NEAR(bar->value(), 0.25f, 1e-4f);
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back().y, 0.25f, 1e-4f);

  bar->SetValue(0.5f);
  EXPECT_NEAR(Y(), 400.f, 1e-2f);

  // Dragging the handle to the bottom of the track shows the bottom of the content.
  glm::vec2 corners[4];
  handle.GetWorldCorners(corners);
  const glm::vec2 grab = (corners[0] + corners[2]) * 0.5f;
  h.Drag(1, grab, grab - glm::vec2(0, 400), 4);
  EXPECT_NEAR(bar->value(), 0.f, 1e-4f);
  EXPECT_NEAR(Y(), 800.f, 1e-2f);
}

TEST_F(ScrollRectTest, ViewportClipsTheContentDrawing) {
  ImageBox("Item", {0, -100}, {400, 100}, content);
  const UIDrawList list = Draw();
  ASSERT_EQ(list.commands.size(), 2u);  // the view's own image, then the clipped item
  EXPECT_EQ(list.commands[0].clip, glm::vec4(0, 0, -1, -1));
  EXPECT_EQ(list.commands[1].clip, glm::vec4(760, 340, 400, 400));
}

}  // namespace
}  // namespace tr::ui::test
