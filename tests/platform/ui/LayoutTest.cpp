#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace tr::ui::test {
namespace {

class LayoutTest : public UiTest {
 protected:
  // A 1000×200 panel at the canvas centre: its left edge at x 460, its top at y 640.
  RectTransform& Panel() { return Box("Panel", {0, 0}, {1000, 200}); }
  RectTransform& Item(RectTransform& parent, float w, float h) {
    RectTransform& rt = Box("Item", {0, 0}, {10, 10}, &parent);
    auto* le = rt.object().AddComponent<LayoutElement>();
    le->preferredWidth = w;
    le->preferredHeight = h;
    return rt;
  }
};

TEST_F(LayoutTest, RowPlacesChildrenWithPaddingSpacingAndAlignment) {
  struct Case {
    TextAnchor alignment;
    float lefts[3];  // window x of each child's left edge
    float top;       // window y of the children's top edges
  };
  // Children 100, 200 and 100 wide, 50 high; padding 10/20/5/15, spacing 20: the row is 440
  // wide in 970 of free width and 50 high in 180.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {470, 590, 810}, 635},
      {TextAnchor::MiddleCenter, {735, 855, 1075}, 570},
      {TextAnchor::LowerRight, {1000, 1120, 1340}, 505},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    RectTransform& panel = Panel();
    auto* row = panel.object().AddComponent<HorizontalLayoutGroup>();
    row->padding = {10, 20, 5, 15};
    row->spacing = 20;
    row->childAlignment = c.alignment;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    RectTransform* items[3] = {&Item(panel, 100, 50), &Item(panel, 200, 50), &Item(panel, 100, 50)};
    Box("Ignored", {0, 0}, {10, 10}, &panel).object().AddComponent<LayoutElement>()->ignoreLayout = true;
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    for (int i = 0; i < 3; ++i) {
      glm::vec2 corners[4];
      items[i]->GetWorldCorners(corners);
      EXPECT_NEAR(corners[1].x, c.lefts[i], 1e-3f) << i;
      EXPECT_NEAR(corners[1].y, c.top, 1e-3f) << i;
      EXPECT_NEAR(corners[2].x - corners[1].x, i == 1 ? 200.f : 100.f, 1e-3f);
    }
    DestroyNow(&panel.object());
  }
}

TEST_F(LayoutTest, ColumnSharesFreeSpaceWhenForcedToExpand) {
  RectTransform& panel = Box("Column", {0, 0}, {300, 620});
  auto* column = panel.object().AddComponent<VerticalLayoutGroup>();
  column->padding = {0, 0, 10, 10};
  column->spacing = 0;
  RectTransform* items[3] = {&Item(panel, 100, 100), &Item(panel, 100, 100), &Item(panel, 100, 200)};
  LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
  // 600 high inside the padding: 400 preferred, the 200 left shared by all three.
  const float third = 200.f / 3.f;
  const float heights[3] = {100 + third, 100 + third, 200 + third};
  float top = 540 + 310 - 10;
  for (int i = 0; i < 3; ++i) {
    glm::vec2 corners[4];
    items[i]->GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].y, top, 1e-3f) << i;
    EXPECT_NEAR(corners[1].y - corners[0].y, heights[i], 1e-3f) << i;
    EXPECT_NEAR(corners[2].x - corners[1].x, 300.f, 1e-3f) << i;  // forced to the full width
    top -= heights[i];
  }
}

TEST_F(LayoutTest, FitterGrowsTheContentWithItsItemsEveryFrame) {
  RectTransform& content = Box("Content", {0, 0}, {0, 100});
  auto* row = content.object().AddComponent<HorizontalLayoutGroup>();
  row->spacing = 20;
  row->padding.left = 10;
  content.object().AddComponent<ContentSizeFitter>()->horizontalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i) Item(content, 200, 100);
  h.Click(0, {0, 0});  // an input frame lays the canvas out
  EXPECT_NEAR(content.size().x, 10 + 4 * 200 + 3 * 20, 1e-3f);
  Item(content, 200, 100);
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_NEAR(content.size().x, 10 + 5 * 200 + 4 * 20, 1e-3f);
}

}  // namespace
}  // namespace tr::ui::test
