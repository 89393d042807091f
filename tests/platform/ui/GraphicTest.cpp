/*
 * Checks the quads an image builds for filled and sliced drawing, and the vertices, colours and
 * commands a canvas collects from them. The fill and slice tests change one image and read Mesh()
 * back in local units; the later tests call Draw() and inspect the whole list. Within a test the
 * image keeps its settings from one check to the next, so the order of assignments matters.
 */
#include <cmath>
#include <numbers>

#include "platform/ui/CanvasGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace tr::ui::test {
namespace {

// Shoelace formula: the corners must follow the outline, in either direction since the sign is
// dropped. A quad with a repeated corner yields its triangle's area, which pie slices rely on.
float QuadArea(const UIVertex* q) {
  float twice = 0.f;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = q[i].position, b = q[(i + 1) % 4].position;
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) * 0.5f;
}

// Overlapping quads count twice, so a matching total also speaks against overlap.
float MeshArea(const std::vector<UIVertex>& mesh) {
  float area = 0.f;
  for (size_t i = 0; i + 3 < mesh.size(); i += 4) area += QuadArea(&mesh[i]);
  return area;
}

class GraphicTest : public UiTest {
 protected:
  GraphicTest() { image = &ImageBox("Image", {0, 0}, {100, 100}); }
  Image* image = nullptr;
};

TEST_F(GraphicTest, LinearFillsCutTheQuadFromTheirOrigin) {
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    glm::vec2 min, max;  // local positions
    glm::vec2 uvMin, uvMax;
  };
  const Case cases[] = {
      {Image::FillMethod::Horizontal, Image::ORIGIN_LEFT, 0.3f, {-50, -50}, {-20, 50}, {0, 0}, {0.3f, 1}},
      {Image::FillMethod::Horizontal, Image::ORIGIN_RIGHT, 0.3f, {20, -50}, {50, 50}, {0.7f, 0}, {1, 1}},
      {Image::FillMethod::Vertical, Image::ORIGIN_BOTTOM, 0.25f, {-50, -50}, {50, -25}, {0, 0}, {1, 0.25f}},
      {Image::FillMethod::Vertical, Image::ORIGIN_TOP, 0.25f, {-50, 25}, {50, 50}, {0, 0.75f}, {1, 1}},
  };
  image->type = Image::Type::Filled;
  for (const auto& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    const auto& mesh = image->Mesh();
    // Must stop the test on failure, since corners 0 and 2 are indexed below.
    ASSERT_EQ(mesh.size(), 4u);
    EXPECT_NEAR(mesh[0].position.x, c.min.x, 1e-4f);
    EXPECT_NEAR(mesh[0].position.y, c.min.y, 1e-4f);
    EXPECT_NEAR(mesh[2].position.x, c.max.x, 1e-4f);
    EXPECT_NEAR(mesh[2].position.y, c.max.y, 1e-4f);
    // The uvs are cut with the positions: 0.3 from the right starts at x = 50 - 30 = 20 and at u =
    // 1 - 0.3 = 0.7.
    EXPECT_NEAR(mesh[0].uv.x, c.uvMin.x, 1e-4f);
    EXPECT_NEAR(mesh[0].uv.y, c.uvMin.y, 1e-4f);
    EXPECT_NEAR(mesh[2].uv.x, c.uvMax.x, 1e-4f);
    EXPECT_NEAR(mesh[2].uv.y, c.uvMax.y, 1e-4f);
  }
  image->fillAmount = 0.f;
  EXPECT_TRUE(image->Mesh().empty());
}

TEST_F(GraphicTest, RadialFillSweepsFromTheOriginSide) {
  image->type = Image::Type::Filled;
  image->fillMethod = Image::FillMethod::Radial360;
  image->fillOrigin = Image::ORIGIN_360_BOTTOM;
  struct Case {
    float amount;
    // Four for each quarter turn begun: 0.625 is two and a half quarters, so three quads and 12
    // vertices.
    size_t vertices;
  };
  // On eighths the pie covers exactly that share of the square.
  const Case eighths[] = {{0.125f, 4}, {0.25f, 4}, {0.5f, 8}, {0.625f, 12}, {1.f, 16}};
  for (const auto& c : eighths) {
    SCOPED_TRACE(c.amount);
    image->fillAmount = c.amount;
    const auto& mesh = image->Mesh();
    EXPECT_EQ(mesh.size(), c.vertices);
    EXPECT_NEAR(MeshArea(mesh), 10000.f * c.amount, 1e-2f);
  }
  // Clockwise from the bottom an eighth ends in the bottom-left corner; anticlockwise in the
  // bottom-right one. Between, the edge point lies on the angle.
  image->fillAmount = 0.125f;
  EXPECT_NEAR(image->Mesh().back().position.x, -50.f, 1e-3f);
  EXPECT_NEAR(image->Mesh().back().position.y, -50.f, 1e-3f);
  image->fillClockwise = false;
  // The amount stays at 0.125 here, so the mesh is marked dirty by hand before it is read again.
  image->SetVerticesDirty();
  EXPECT_NEAR(image->Mesh().back().position.x, 50.f, 1e-3f);
  image->fillClockwise = true;
  image->fillAmount = 0.3f;
  const glm::vec2 end = image->Mesh().back().position;
  // Negating both arguments measures the angle from straight down, growing clockwise: 0.3 of 360
  // is 108 degrees, a point on the left edge slightly above the middle.
  const float degreesFromDown = std::atan2(-end.x, -end.y) * 180.f / std::numbers::pi_v<float>;
  EXPECT_NEAR(degreesFromDown, 108.f, 1e-2f);
  EXPECT_NEAR(std::max(std::abs(end.x), std::abs(end.y)), 50.f, 1e-3f);  // on the edge
  // uvs follow the positions.
  EXPECT_NEAR(image->Mesh().back().uv.x, (end.x + 50.f) / 100.f, 1e-4f);
}

TEST_F(GraphicTest, SlicedKeepsCornersAndStretchesTheMiddle) {
  auto sprite = Sprite::Create(std::make_shared<Texture>(tr::Image(30, 30, Color(1.f))), glm::vec4(-1.f),
                               glm::vec4(10.f));
  image->sprite = sprite;
  image->type = Image::Type::Sliced;
  image->rectTransform()->sizeDelta = {100, 60};
  // Distinct column edges of the current mesh, rebuilt on each call. Sorting comes first because
  // std::unique drops only neighbouring duplicates.
  auto xs = [&] {
    std::vector<float> out;
    for (const auto& v : image->Mesh()) out.push_back(v.position.x);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };
  // Nine quads of four vertices; without the centre, eight remain.
  EXPECT_EQ(image->Mesh().size(), 36u);
  EXPECT_EQ(xs(), (std::vector<float>{-50, -40, 40, 50}));
  EXPECT_NEAR(MeshArea(image->Mesh()), 6000.f, 1e-2f);
  // The corner quad maps to the sprite's corner.
  EXPECT_NEAR(image->Mesh()[2].uv.x, 1.f / 3.f, 1e-5f);
  EXPECT_NEAR(image->Mesh()[2].uv.y, 1.f / 3.f, 1e-5f);

  image->fillCenter = false;
  image->SetVerticesDirty();
  EXPECT_EQ(image->Mesh().size(), 32u);

  // Narrower than both borders: the borders shrink to fit, the middle column vanishes.
  image->fillCenter = true;
  image->rectTransform()->sizeDelta = {10, 60};
  // Two borders of 10 share a width of 10, so each gets 5 and they meet at 0.
  EXPECT_EQ(xs(), (std::vector<float>{-5, 0, 5}));
}

TEST_F(GraphicTest, CanvasGroupAlphaMultipliesDownTheTree) {
  RectTransform& outer = Box("Outer", {0, 300}, {400, 400});
  outer.object().AddComponent<CanvasGroup>()->alpha = 0.5f;
  RectTransform& inner = Box("Inner", {0, 0}, {300, 300}, &outer);
  auto* innerGroup = inner.object().AddComponent<CanvasGroup>();
  innerGroup->alpha = 0.5f;
  Image& faded = ImageBox("Faded", {0, 0}, {100, 100}, &inner);
  faded.color = Color(0.2f, 0.4f, 0.6f, 0.8f);
  // The fixture's own image would add four more vertices to the list.
  DestroyNow(&image->object());

  // The impossible colour stands in for an empty list, so a failure is reported without indexing
  // past the end.
  auto only = [&] {
    const UIDrawList list = Draw();
    EXPECT_EQ(list.vertices.size(), 4u);
    return list.vertices.empty() ? Color(-1.f) : list.vertices[0].color;
  };
  Color c = only();
  // 0.8 × 0.5 × 0.5; once the parent group is ignored, one factor of 0.5 drops out, leaving 0.4.
  EXPECT_NEAR(c.a, 0.2f, 1e-6f);
  EXPECT_NEAR(c.r, 0.2f, 1e-6f);  // alpha only
  innerGroup->ignoreParentGroups = true;
  EXPECT_NEAR(only().a, 0.4f, 1e-6f);

  innerGroup->alpha = 0.f;
  EXPECT_TRUE(Draw().vertices.empty());
  // Made opaque again so that only the inactive object can explain the empty list.
  innerGroup->alpha = 1.f;
  faded.object().SetActive(false);
  EXPECT_TRUE(Draw().vertices.empty());
}

TEST_F(GraphicTest, DrawListFollowsHierarchyOrderInScreenPixels) {
  Image& child = ImageBox("Child", {0, 0}, {50, 50}, image->rectTransform());
  child.color = Color(1, 0, 0, 1);
  ImageBox("Sibling", {200, 0}, {10, 10}).color = Color(0, 1, 0, 1);
  const UIDrawList list = Draw();
  ASSERT_EQ(list.vertices.size(), 12u);
  // The canvas centre (960, 540) less half of the 100-unit image.
  EXPECT_EQ(list.vertices[0].position, glm::vec2(910, 490));  // parent first
  EXPECT_EQ(list.vertices[4].color, Color(1, 0, 0, 1));       // then its child
  EXPECT_EQ(list.vertices[8].color, Color(0, 1, 0, 1));       // then the next sibling
  ASSERT_EQ(list.commands.size(), 1u);                        // untextured, unclipped: one command
  // Three quads of two triangles, six indices each.
  EXPECT_EQ(list.commands[0].indexCount, 18u);
}

}  // namespace
}  // namespace tr::ui::test
