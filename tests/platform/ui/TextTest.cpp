#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace tr::ui::test {
namespace {

// Sees the text's mesh as it is rebuilt, and moves every vertex up by one unit.
class MeshSpy : public Component, public IMeshModifier {
 public:
  std::vector<UIVertex> seen;
  int calls = 0;
  void ModifyMesh(std::vector<UIVertex>& vertices) override {
    seen = vertices;
    ++calls;
    for (auto& v : vertices) v.position.y += 1.f;
  }
};

class TextTest : public UiTest {
 protected:
  TextTest() {
    RectTransform& rt = Box("Label", {0, 0}, {400, 100});
    rt.pivot = {0.25f, 0.5f};
    text = rt.object().AddComponent<Text>();
    spy = rt.object().AddComponent<MeshSpy>();
    text->fontSize = 24;
  }
  Text* text = nullptr;
  MeshSpy* spy = nullptr;
};

TEST_F(TextTest, MeshHookSeesFourVerticesPerCharacterInLocalSpace) {
  text->text = "ab <b>c</b>d";  // 12 characters, 7 of them markup
  const auto& vertices = text->GetCharacterVertices();
  ASSERT_EQ(spy->calls, 1);
  ASSERT_EQ(spy->seen.size(), 4u * 12u);
  EXPECT_EQ(vertices.size(), spy->seen.size());
  // Local space is relative to the pivot: the rectangle spans x −100..300, y −50..50.
  const Rect r = text->rectTransform()->rect();
  for (size_t k = 0; k < 12; ++k) {
    const UIVertex* q = &spy->seen[4 * k];
    const bool visible = q[0].position != q[2].position;
    const bool markup = k >= 3 && k != 6 && k != 11;
    if (markup || k == 2) {
      EXPECT_FALSE(visible && markup) << k;
      continue;
    }
    EXPECT_TRUE(visible) << k;
    for (int i = 0; i < 4; ++i) {
      EXPECT_GE(q[i].position.x, r.x - 1e-3f) << k;
      EXPECT_LE(q[i].position.x, r.x + r.width) << k;
      EXPECT_LE(q[i].position.y, r.y + r.height + 1e-3f) << k;
      EXPECT_GE(q[i].position.y, r.y) << k;
    }
  }
  // Upper-left alignment: the first glyph starts near the rectangle's left edge, below its top.
  EXPECT_LT(spy->seen[0].position.x, r.x + 10.f);
  EXPECT_GT(spy->seen[3].position.y, r.y + r.height - 40.f);
  // What GetCharacterVertices returns is what the hook left.
  EXPECT_EQ(vertices[0].position.y, spy->seen[0].position.y + 1.f);

  // Unchanged text is not laid out again; a change is.
  text->GetCharacterVertices();
  Draw();
  EXPECT_EQ(spy->calls, 1);
  text->text = "abc";
  EXPECT_EQ(text->GetCharacterVertices().size(), 12u);
  EXPECT_EQ(spy->calls, 2);
}

TEST_F(TextTest, GlyphsAreDrawnFromTheAtlasAsCoverage) {
  text->text = "Hi!";
  text->color = Color(1, 0.5f, 0, 1);
  const UIDrawList list = Draw();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_TRUE(list.commands[0].alphaTexture);
  EXPECT_NE(list.commands[0].texture, nullptr);
  EXPECT_EQ(list.vertices.size(), 12u);
  EXPECT_EQ(list.vertices[0].color, Color(1, 0.5f, 0, 1));
  EXPECT_GT(text->preferredWidth(), 0.f);
}

}  // namespace
}  // namespace tr::ui::test

namespace tr::ui::test {
namespace {

// Shrink to fit: a long Russian word in a narrow box, a long line without wrap, a Chinese line
// (which may break anywhere, so wraps without shrinking), and a text that already fits.
TEST_F(UiTest, BestFitShrinksUntilNoWordBreaksAndNothingOverflows) {
  struct Case {
    const char* text;
    glm::vec2 size;
    bool wrap;
    bool shrinks;
  };
  const Case cases[] = {
      {"ПЕРЕЗАРЯДИТЕ ОРУЖИЕ", {150, 90}, true, true},
      {"Watch an advert for coins", {160, 40}, false, true},
      {"观看广告获得金币观看广告获得金币", {150, 400}, true, false},
      {"OK", {200, 60}, true, false},
  };
  for (const Case& c : cases) {
    RectTransform& rt = Box(c.text, {0, 0}, c.size);
    auto* text = rt.object().AddComponent<Text>();
    text->fontSize = 40;
    text->wrap = c.wrap;
    text->text = c.text;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    const float shown = text->shownFontSize();
    EXPECT_EQ(shown < 40.f, c.shrinks) << c.text << " at " << shown;
    EXPECT_GE(shown, 8.f);
    // At the size shown, laid out plainly, nothing overflows and no word breaks.
    if (c.shrinks) {
      text->resizeTextForBestFit = false;
      text->fontSize = shown;
      EXPECT_LE(text->preferredHeight(), c.size.y + 0.5f) << c.text;
      if (c.wrap) {
        EXPECT_EQ(text->lineCount(), 2) << c.text;  // one word per line, none broken
      } else {
        EXPECT_LE(text->preferredWidth(), c.size.x + 0.5f) << c.text;
      }
    }
  }
}

}  // namespace
}  // namespace tr::ui::test
