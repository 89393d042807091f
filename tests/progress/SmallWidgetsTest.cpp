/*
 * Checks the small widgets one by one on scenes written as inline JSON, so each test shows the
 * component fields it depends on. CanvasScene wraps the objects in a canvas, Load builds them, and
 * On or a widget's own static lookup fetches the component under test. Values are then set
 * directly or through clicks, and time is stepped wherever a tween or fade is involved. The paging
 * tests share PagedList, and their expected offsets follow from its item width, spacing and
 * padding. Some error cases are checked through the log, whose messages are in Russian and are
 * matched literally.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/ColorExtensions.h"
#include "progress/ScrollStepWithButton.h"
#include "progress/VItem.h"
#include "progress/VLab.h"
#include "progress/VTextValue.h"
#include "progress/VToast.h"
#include "tests/progress/WidgetFixture.h"

namespace {
using tenring::VTextValue;
using tenring::test::CanvasScene;

class SmallWidgetsTest : public tenring::test::WidgetTest {};

TEST_F(SmallWidgetsTest, ValueTextFormats) {
  using F = VTextValue::FormatValue;
  struct Case {
    float v;
    F format;
    const char* text;
  };
  // Format i rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3, and -0.4 must come
  // out as 0 without a minus sign. Format f keeps two decimals and no thousands separator. Format
  // s drops trailing zeros and turns to an exponent for large values such as 1e7.
  for (const Case& c : {Case{2.6f, F::i, "3"}, Case{2.5f, F::i, "3"}, Case{-2.5f, F::i, "-3"},
                        Case{-0.4f, F::i, "0"}, Case{2.6f, F::f, "2.60"}, Case{1234.5f, F::f, "1234.50"},
                        Case{2.6f, F::s, "2.6"}, Case{100.f, F::s, "100"}, Case{1e7f, F::s, "1E+07"}})
    EXPECT_EQ(VTextValue::Format(c.v, c.format), c.text) << c.v << " format " << static_cast<int>(c.format);
}

TEST_F(SmallWidgetsTest, FindTextBindsAnInactiveTextOnceAndFollowsItsValue) {
  // Coins starts inactive with the text "?", so any other text proves that the lookup itself bound
  // and filled it. Label sets isOtherType and is driven through valueString instead of a number.
  Load(CanvasScene(R"({"name": "Coins", "active": false, "components": [{"type": "RectTransform"},
      {"type": "Text", "fields": {"text": "?"}}, {"type": "VTextValue", "fields": {"nameText": "coins", "format": "f"}}]},
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"},
      {"type": "VTextValue", "fields": {"nameText": "label", "isOtherType": true}}]})"));
  VTextValue* coins = VTextValue::FindText("coins");
  ASSERT_NE(coins, nullptr);
  auto* text = coins->GetComponent<tr::ui::Text>();
  EXPECT_EQ(text->text, "0.00");  // filled at once, though inactive
  // No frame is stepped between the assignment and the check: the text has to follow the value
  // immediately.
  coins->value = 2.6f;
  EXPECT_EQ(text->text, "2.60");
  EXPECT_EQ(VTextValue::FindText("coins"), coins);
  coins->value = 3.f;
  EXPECT_EQ(text->text, "3.00");  // finding it again did not bind twice or reset it

  VTextValue* label = VTextValue::FindText("label");
  label->valueString = "Hello";
  EXPECT_EQ(label->GetComponent<tr::ui::Text>()->text, "Hello");
  EXPECT_EQ(VTextValue::FindText("nobody"), nullptr);
}

TEST_F(SmallWidgetsTest, ValueTextDisabledAndEnabledAgainKeepsFollowing) {
  Load(CanvasScene(R"({"name": "Score", "components": [{"type": "RectTransform"}, {"type": "Text"},
      {"type": "VTextValue", "fields": {"nameText": "score"}}]})"));
  VTextValue* score = VTextValue::FindText("score");
  auto* text = score->GetComponent<tr::ui::Text>();
  // The value changes while the object is inactive, and the text must be up to date once it is
  // active again.
  score->object().SetActive(false);
  score->value = 5.f;
  score->object().SetActive(true);
  EXPECT_EQ(text->text, "5");
  // A second change after enabling shows that the text still follows, not just that it was
  // refreshed once. The scene names no format, and 6.4 shows as 6, so the default rounds to a
  // whole number.
  score->value = 6.4f;
  EXPECT_EQ(text->text, "6");
}

// A scroll view 880 wide over a row of 12 items 200 wide, spacing 20, padding 10.
std::string PagedList(const std::string& extra = "") {
  // The items are built as one JSON list, with a comma before each item except the first.
  std::string items;
  for (int i = 0; i < 12; ++i)
    items +=
        std::string(i ? "," : "") + R"({"name": "I)" + std::to_string(i) +
        R"(", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 180]}}, {"type": "Image"}]})";
  // An item takes 200 + 20 = 220, so the 880 wide view holds exactly four of them and item i
  // starts at 10 + 220 * i. The twelve items with their gaps take 12 * 200 + 11 * 20 = 2620, far
  // more than the view, so there is room to page. The text in extra lands inside the fields of
  // ScrollStepWithButton and therefore has to start with a comma.
  return CanvasScene(R"({"id": "scroll", "name": "Scroll", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [880, 200]}}, {"type": "Image"}, {"type": "RectMask2D"},
      {"type": "ScrollRect", "fields": {"content": {"ref": "content"}, "vertical": false, "movementType": "Unrestricted",
       "inertia": false}}],
    "children": [{"id": "content", "name": "Content", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]}},
      {"type": "HorizontalLayoutGroup", "fields": {"padding": {"left": 10}, "spacing": 20, "childControlWidth": false,
       "childForceExpandWidth": false, "childControlHeight": false}},
      {"type": "ContentSizeFitter", "fields": {"horizontalFit": "PreferredSize"}},
      {"type": "ScrollStepWithButton", "fields": {"scrollRect": {"ref": "scroll"}, "leftBtn": {"ref": "left"},
       "rightBtn": {"ref": "right"}, "itemSize": 200)" +
                     extra + R"(}}], "children": [)" + items + R"(]}]},
    {"id": "left", "name": "Left", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [-600, 0]}},
      {"type": "Image"}, {"type": "Button"}]},
    {"id": "right", "name": "Right", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [600, 0]}},
      {"type": "Image"}, {"type": "Button"}]})");
}

TEST_F(SmallWidgetsTest, PagingSnapsToAnItemBorderAndMovesWholePages) {
  Load(PagedList());
  auto* step = On<tenring::ScrollStepWithButton>("Content");
  auto* content = step->rect.Get();
  ClickAt({600, 0});
  // The target is one view width plus the left padding and a tiny margin: 880 + 0 + 10 + 0.0001.
  // It is set by the click, while the content itself moves there over the next frames.
  EXPECT_FLOAT_EQ(step->xRectPos, 890.0001f);
  h.StepSeconds(0.15);
  const float mid = content->anchoredPosition().x;
  // After 0.15 s the content must be strictly between start and target, which rules out a jump.
  EXPECT_LT(mid, -100.f);
  EXPECT_GT(mid, -890.f);
  h.StepSeconds(0.2);
  EXPECT_NEAR(content->anchoredPosition().x, -890.0001f, 1e-3f);

  // From part way into an item the page starts at that item's border: 450 → border 440.
  content->SetAnchoredPosition({-450.f, content->anchoredPosition().y});
  ClickAt({600, 0});
  // At 450 the content is two whole items in, 2 * 220 = 440, and 10 into the third. The page is
  // counted from 440, giving 1330.0001; counting from 450 would leave items cut at the edge.
  EXPECT_FLOAT_EQ(step->xRectPos, 880.f + 440.f + 10.f + 0.0001f);
  ClickAt({-600, 0});
  // One page back from where the content stands now (part way through the tween).
  EXPECT_LT(step->xRectPos.Value(), 880.f);
}

TEST_F(SmallWidgetsTest, PagingButtonsFollowTheScrollPosition) {
  Load(PagedList(R"(, "btnImages": ["textures/switch_off.json", "textures/switch_on.json"])"));
  auto* step = On<tenring::ScrollStepWithButton>("Content");
  auto* left = step->leftBtn.Get();
  auto* right = step->rightBtn.Get();
  auto* scroll = step->scrollRect.Get();
  h.StepSeconds(0.4);  // the first tween, to offset 0, is over
  // Headless frames without input draw nothing, so nothing lays the row out: do it here.
  tr::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*step->rect);
  struct Case {
    float h;
    bool left, right;
  };
  // The ends have a tolerance: 0.995 already counts as the right edge and disables the right
  // button, although the content is not quite there. In the middle both buttons work.
  for (const Case& c : {Case{0.f, false, true}, Case{0.5f, true, true}, Case{0.995f, true, false}}) {
    scroll->SetHorizontalNormalizedPosition(c.h);
    h.Step();
    EXPECT_EQ(left->interactable, c.left) << c.h;
    EXPECT_EQ(right->interactable, c.right) << c.h;
    // Image 1 belongs to an enabled button and image 0 to a disabled one, matching the order of
    // btnImages in the scene.
    EXPECT_EQ(left->image()->sprite.get(), step->btnImages[c.left ? 1 : 0].get()) << c.h;
  }
  // A disabled left button takes no click.
  scroll->SetHorizontalNormalizedPosition(0.f);
  h.Step();
  // The target is compared rather than the content position, because a click that was taken would
  // change the target at once.
  const float before = step->xRectPos;
  ClickAt({-600, 0});
  EXPECT_EQ(step->xRectPos.Value(), before);
}

TEST_F(SmallWidgetsTest, ItemFindsItsSubElementsByNameAndNamesWhatIsMissing) {
  // The item is told to collect images and texts but not rectangles, and the missing lookups below
  // depend on that choice.
  Load(CanvasScene(R"({"name": "Card", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "VItem", "fields": {"isTakeImage": true, "isTakeText": true}}],
      "children": [{"name": "Title", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})"));
  auto* item = On<tenring::VItem>("Card");
  // The name "self" stands for the item's own object, next to the names of its children.
  EXPECT_EQ(item->GetImage("self"), item->GetComponent<tr::ui::Image>());
  EXPECT_NE(item->GetText("Title"), nullptr);  // inactive children count
  // The object has an image but no text, so the lookup gives null and the log names both the
  // missing type and the object.
  EXPECT_EQ(item->GetText("self"), nullptr);
  EXPECT_TRUE(
      h.log().Contains("Не найден <color=#ffff44>Text</color> у объекта <color=#ff4444><b>self</b></color>"));
  // Title does have a RectTransform; the lookup still fails because that kind was not asked for in
  // the fields.
  EXPECT_EQ(item->GetRect("Title"), nullptr);  // rectangles were not collected
  EXPECT_TRUE(h.log().Contains("Не найден <color=#ffff44>RectTransform</color> у объекта"));
  // An unknown object name gets a different message from a known object that lacks the wanted
  // component.
  EXPECT_EQ(item->GetBtn("Nope"), nullptr);
  EXPECT_TRUE(h.log().Contains("Не найден объект <color=#ff4444><b>Nope</b></color>"));
  EXPECT_TRUE(item->isActive.Value());
  item->object().SetActive(false);
  EXPECT_FALSE(item->isActive.Value());
}

TEST_F(SmallWidgetsTest, ToastFadesInAndOutOnRealTimeWhilePaused) {
  Load(CanvasScene(R"({"name": "Toast", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
      {"type": "VToast", "fields": {"showTime": 1, "animaTime": 0.2}}],
      "children": [{"name": "Msg", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})"));
  auto* toast = On<tenring::VToast>("Toast");
  EXPECT_FALSE(toast->object().activeSelf());  // hidden until shown
  // With the time scale at 0 scaled time stands still, so a fade driven by it would never leave
  // alpha 0.
  tr::Time::SetTimeScale(0.f);
  tenring::VToast::Show("Saved");
  EXPECT_TRUE(toast->object().activeSelf());
  EXPECT_EQ(toast->uiText->text, "Saved");
  EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 0.f);
  h.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1.f);
  // Fade in, show time and fade out add up to 0.2 + 1 + 0.2 = 1.4 s. At 1.3 s the toast must
  // already be fading, and at 1.5 s it must be gone.
  h.StepSeconds(1.0);
  EXPECT_LT(toast->canvasGroup->alpha, 1.f);
  h.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 0.f);
  // The time scale is global, so it is put back for the tests that run after this one.
  tr::Time::SetTimeScale(1.f);
}

TEST_F(SmallWidgetsTest, ToastShownAgainRestartsItsTimeAndNoToastIsReported) {
  Load(CanvasScene(R"({"name": "Toast", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
      {"type": "Text"}, {"type": "VToast"}]})"));
  auto* toast = On<tenring::VToast>("Toast");
  tenring::VToast::Show("one");
  h.StepSeconds(0.8);
  tenring::VToast::Show("two");  // the first hide is cancelled
  // This is 1.4 s after the first message but 0.6 s after the second. If the first hide were still
  // pending, the alpha would have dropped by now.
  h.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1.f);
  EXPECT_EQ(toast->uiText->text, "two");

  // A scene without a toast replaces the first one. Show must then report the missing toast in the
  // log and return.
  Load(CanvasScene(""));
  tenring::VToast::Show("nobody");
  EXPECT_TRUE(h.log().Contains("Не могу найти toast"));
}

TEST_F(SmallWidgetsTest, LabHelpersFindInactiveChildrenAndSpawnAtTheOrigin) {
  // Deep is itself active but sits below the inactive A, so the search has to go through inactive
  // parents.
  Load(CanvasScene(R"({"name": "Root", "components": [{"type": "RectTransform"}], "children": [
      {"name": "A", "active": false, "components": [{"type": "RectTransform"}], "children": [
        {"name": "Deep", "components": [{"type": "RectTransform"}]}]}]})"));
  tr::Object* root = tr::FindObject("Root");
  ASSERT_NE(root, nullptr);
  tr::Object* deep = tenring::VLab::findChildObj(&root->transform(), "Deep");
  ASSERT_NE(deep, nullptr);
  // The search includes the starting transform itself, not just what is below it.
  EXPECT_EQ(tenring::VLab::findChildObj(&root->transform(), "Root"), root);
  EXPECT_EQ(tenring::VLab::findChildObj(&root->transform(), "None"), nullptr);

  // The parent lies in an inactive branch, and spawning there must still give a copy with unit
  // scale at the parent's origin.
  tr::Object* copy = tenring::VLab::spawnObj(tr::TemplateRef{"templates/ui_item.json"}, &deep->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), &deep->transform());
  EXPECT_EQ(copy->transform().localScale(), glm::vec3(1.f));
  EXPECT_EQ(copy->transform().localPosition(), glm::vec3(0.f));

  // The given alpha replaces the old one, 0.4 becoming 0.9; it is not multiplied into it.
  const tr::Color c = tenring::ColorExtensions::WithAlpha({0.1f, 0.2f, 0.3f, 0.4f}, 0.9f);
  EXPECT_EQ(c, tr::Color(0.1f, 0.2f, 0.3f, 0.9f));
}

}  // namespace
