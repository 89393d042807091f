/*
 * Checks that the error view catches what an action throws and shows its type, message, source and
 * trace, and that it takes the Escape key while open. The fixture loads the shipped panel template
 * above a second panel that counts the Escape presses reaching it. TryCatch opens the view, while
 * Hide, the close button and Escape close it. The last test has no view at all, so Guard can only
 * log.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "shell/ErrorView.h"
#include "shell/EscapeBehaviour.h"
#include "tests/support/GameHarness.h"

namespace tenring {
namespace {

// The shipped error panel, included the way a scene includes it, over a panel on the escape stack.
class ErrorViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_NE(h.LoadSceneJson(R"({"objects": [
      {"template": "templates/error_panel.json"},
      {"name": "Panel", "components": [{"type": "EscapeBehaviour", "fields": {"escapeReaction": "Custom"}}]}
    ]})",
                              &error),
              nullptr)
        << error;
    h.Step();
    view = ErrorView::Instance();
    ASSERT_NE(view, nullptr);
    // The panel's reaction is Custom, so an Escape that reaches it raises this event, and the
    // count tells whether the key got past the view.
    for (auto* e : tr::FindAll<EscapeBehaviour>(true))
      e->escapeCustomEvent.Connect([this] { ++panelClosed; });
  }
  // An unbound field yields a visible placeholder, so a comparison fails with a readable message
  // instead of a null access.
  std::string Shown(const tr::Ref<tr::ui::Text>& field) { return field.Get() ? field->text : "(no text)"; }

  test::GameHarness h;
  ErrorView* view = nullptr;
  int panelClosed = 0;
};

TEST_F(ErrorViewTest, TheTemplateStartsHiddenAndAnActionThatDoesNotThrowLeavesItSo) {
  EXPECT_FALSE(view->shown());
  bool ran = false;
  view->TryCatch([&] { ran = true; });
  // Calling an empty std::function throws std::bad_function_call, which would open the view; it
  // stays hidden because an empty action is not run.
  view->TryCatch(nullptr);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(view->shown());
}

TEST_F(ErrorViewTest, AThrownExceptionIsShownWithItsDemangledTypeMessageAndTrace) {
  struct Case {
    std::function<void()> action;
    std::string type, message;
  };
  // An int is not a std::exception and has no what(), so its message is a fixed text while the
  // type name is still found.
  const Case cases[] = {
      {[] { (void)std::string("abc").at(7); }, "std::out_of_range", "basic_string"},
      {[] { throw std::invalid_argument("no weapon 9"); }, "std::invalid_argument", "no weapon 9"},
      {[] { throw 42; }, "int", "no standard type"},
      // Markup in a message is shown as it is, not read.
      {[] { throw std::runtime_error("<b>bold</b>"); }, "std::runtime_error", "<b>bold</b>"},
  };
  for (const auto& c : cases) {
    // Without this, shown() could still be true from the case before.
    view->Hide();
    view->TryCatch(c.action);
    EXPECT_TRUE(view->shown()) << c.type;
    EXPECT_EQ(Shown(view->errorType), c.type);
    EXPECT_NE(Shown(view->errorMessage).find(c.message), std::string::npos) << Shown(view->errorMessage);
    EXPECT_FALSE(Shown(view->errorStackTrace).empty());
    EXPECT_FALSE(view->errorMessage->richText);
  }
  EXPECT_TRUE(h.log().Contains("exception std::runtime_error"));
}

TEST_F(ErrorViewTest, AnExceptionThatKnowsWhereItWasThrownSaysSo) {
  view->TryCatch([] { throw TracedError("the list is empty"); });
  EXPECT_EQ(Shown(view->errorType), "tenring::TracedError");
  // Only the file name and the colon are compared, so moving the throw to another line does not
  // break the test.
  EXPECT_NE(Shown(view->errorSource).find("ErrorViewTest.cpp:"), std::string::npos)
      << Shown(view->errorSource);
  EXPECT_EQ(Shown(view->errorMessage), "the list is empty");
}

TEST_F(ErrorViewTest, TheCloseButtonAndTheBackKeyHideItAndThePressGoesNoFurther) {
  view->TryCatch([] { throw std::runtime_error("x"); });
  ASSERT_TRUE(view->shown());
  view->closeButton->Press();
  EXPECT_FALSE(view->shown());

  view->TryCatch([] { throw std::runtime_error("y"); });
  h.TapKey(tr::Key::Escape);
  h.Step();
  EXPECT_FALSE(view->shown());
  EXPECT_EQ(panelClosed, 0) << "the panel under the error view kept its place";
  h.TapKey(tr::Key::Escape);
  h.Step();
  EXPECT_EQ(panelClosed, 1) << "once hidden, the view no longer takes the key";
}

// This is a plain TEST because the fixture would load the view.
TEST(ErrorViewGuard, WithoutAViewTheErrorIsLoggedAndGoesNoFurther) {
  test::GameHarness h;
  EXPECT_EQ(ErrorView::Instance(), nullptr);
  EXPECT_NO_THROW(ErrorView::Guard([] { throw std::logic_error("unguarded"); }));
  EXPECT_TRUE(h.log().Contains("unguarded"));
}

}  // namespace
}  // namespace tenring
