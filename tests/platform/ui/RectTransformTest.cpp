#include <cmath>

#include "tests/platform/ui/UiFixture.h"

namespace tr::ui::test {
namespace {

TEST(CanvasScaleTest, MatchesWidthAndHeightHalfAndHalf) {
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1920, 1080}, 0.5f, 1.f},
      {{960, 540}, 0.5f, 0.5f},
      {{3840, 2160}, 0.5f, 2.f},
      {{2560, 1080}, 0.5f, std::sqrt(2560.f / 1920.f)},  // wider only: half the width ratio in log space
      {{1080, 1920}, 0.5f, 1.f},                         // portrait: the two ratios cancel
      {{2560, 1080}, 0.f, 2560.f / 1920.f},
      {{2560, 1080}, 1.f, 1.f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1920, 1080}, c.match), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

class RectTransformTest : public UiTest {};

// anchors, pivot, anchored position and size → local rect and screen corners.
TEST_F(RectTransformTest, RectsAndScreenCornersFollowAnchorsAndPivot) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect local;
    // Screen corners at 1920×1080 (scale 1); at other sizes the canvas is 1920×1080 / scale.
    glm::vec2 bottomLeft, topRight;
  };
  const Case cases[] = {
      {"centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {-100, -50, 200, 100},
       {860, 490},
       {1060, 590}},
      {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0, 100, 50}, {10, 20}, {110, 70}},
      {"stretched",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -20},
       {-940, -530, 1880, 1060},
       {20, 10},
       {1900, 1070}},
      {"top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {100, 100},
       {-100, -100, 100, 100},
       {1810, 970},
       {1910, 1070}},
      {"top strip",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, 0},
       {0, 80},
       {-960, -80, 1920, 80},
       {0, 1000},
       {1920, 1080}},
  };
  const glm::vec2 screens[] = {{1920, 1080}, {960, 540}, {2560, 1080}};
  for (glm::vec2 screen : screens) {
    Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    h.Step();
    const float s = Canvas::ScaleFor(screen, {1920, 1080}, 0.5f);
    const glm::vec2 canvasSize = screen / s;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(screen.x)) + "x" +
                   std::to_string(int(screen.y)));
      RectTransform& rt = CreateUiObject(c.name, &root->transform());
      rt.SetAnchors(c.anchorMin, c.anchorMax);
      rt.pivot = c.pivot;
      rt.sizeDelta = c.sizeDelta;
      rt.SetAnchoredPosition(c.position);
      canvas->PrepareFrame(screen);
      // The reference-size expectations, moved onto this canvas: stretched edges keep their
      // distance from the canvas edges, in reference units.
      const glm::vec2 grow = canvasSize - glm::vec2(1920, 1080);
      const glm::vec2 stretch = c.anchorMax - c.anchorMin;
      const Rect r = rt.rect();
      EXPECT_NEAR(r.width, c.local.width + grow.x * stretch.x, 1e-3f);
      EXPECT_NEAR(r.height, c.local.height + grow.y * stretch.y, 1e-3f);
      glm::vec2 corners[4];
      rt.GetWorldCorners(corners);
      const glm::vec2 anchorShift = grow * c.anchorMin;
      const glm::vec2 bl = (c.bottomLeft + anchorShift) * s;
      const glm::vec2 tr = (c.topRight + anchorShift + grow * stretch) * s;
      EXPECT_NEAR(corners[0].x, bl.x, 1e-2f);
      EXPECT_NEAR(corners[0].y, bl.y, 1e-2f);
      EXPECT_NEAR(corners[2].x, tr.x, 1e-2f);
      EXPECT_NEAR(corners[2].y, tr.y, 1e-2f);
      EXPECT_TRUE(rt.ContainsScreenPoint((bl + tr) * 0.5f));
      EXPECT_FALSE(rt.ContainsScreenPoint(bl - glm::vec2(1.f)));
      DestroyNow(&rt.object());
    }
  }
}

TEST_F(RectTransformTest, AnchoredAndLocalPositionStayInSync) {
  RectTransform& rt = CreateUiObject("Corner", &root->transform());
  rt.SetAnchors({1, 1}, {1, 1});
  rt.pivot = {1, 1};
  rt.sizeDelta = {100, 100};
  rt.SetAnchoredPosition({-10, -10});
  // The anchor reference is the canvas's top-right corner, (960, 540) from its centre.
  EXPECT_EQ(glm::vec2(rt.transform().localPosition()), glm::vec2(950, 530));

  // A tween or script moving the Transform moves the anchored position.
  rt.transform().SetLocalPosition({900, 500, 0});
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(-60, -40));

  // Another screen shape moves the anchor; the anchored position is kept, the Transform follows.
  Screen::SetSize(2560, 1080);
  h.Step();
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(-60, -40));
  glm::vec2 corners[4];
  rt.GetWorldCorners(corners);
  const float s = Canvas::ScaleFor({2560, 1080}, {1920, 1080}, 0.5f);
  EXPECT_NEAR(corners[2].x, 2560.f - 60.f * s, 1e-2f);
  EXPECT_NEAR(corners[2].y, 1080.f - 40.f * s, 1e-2f);

  // Scale and rotation come from the Transform.
  rt.transform().SetLocalScale({2, 2, 1});
  rt.GetWorldCorners(corners);
  EXPECT_NEAR(corners[2].x - corners[0].x, 200.f * s, 1e-2f);
  glm::vec2 local;
  ASSERT_TRUE(rt.ScreenPointToLocalPoint(rt.LocalPointToScreenPoint({-30, -20}), local));
  EXPECT_NEAR(local.x, -30.f, 1e-3f);
  EXPECT_NEAR(local.y, -20.f, 1e-3f);
}

}  // namespace
}  // namespace tr::ui::test
