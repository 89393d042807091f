// The offer popup: its messages in the three languages, what its buttons and the back key do, and
// the time scale it may touch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/ScopedEnv.h"

namespace tenring::test {
namespace {

using Language = VAdsPopup::Language;

using Locale = tr::test::ScopedLocale;

TEST(PopupMessages, EveryKindInTheThreeLanguages) {
  struct Case {
    int num;
    Language language;
    const char* text;
  };
  // Kinds 0 to 3 have a text in each language. The last two rows step just outside that range, to
  // 4 and -1, and expect an empty string.
  const Case cases[] = {
      {0, Language::Russian, "Посмотреть рекламу и получить <b>50</b> монет?"},
      {1, Language::Russian, "Не хватает <b>20</b> монет.\nПосмотреть рекламу и получить <b>50</b> монет?"},
      {2, Language::Russian, "Купить выбранный элемент за <b>50</b> монет?"},
      {3, Language::Russian, "Открыть новый элемент за просмотр рекламы?"},
      {0, Language::Chinese, "观看视频获得 <b>50</b> 金币?"},
      {1, Language::Chinese, "金币不足,还需 <b>20</b> 金币.\n观看视频获得 <b>50</b> 金币?"},
      {2, Language::Chinese, "购买需要花费 <b>50</b> 金币?"},
      {3, Language::Chinese, "观看广告获得新物品"},
      {0, Language::English, "Watch a video and get <b>50</b> coins?"},
      {1, Language::English, "You need <b>20</b> more coins.\nWatch a video and get <b>50</b> coins?"},
      {2, Language::English, "Buy the chosen item for <b>50</b> coins?"},
      {3, Language::English, "Unlock the new item by watching a video?"},
      {4, Language::English, ""},
      {-1, Language::Russian, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.num) + " " + std::to_string(static_cast<int>(c.language)));
    // Kind 1 with 30 coins and a cost of 50 is short of 20.
    EXPECT_EQ(VAdsPopup::Message(c.num, 50, c.num == 1 ? 50 : 50, c.num == 1 ? 30 : 0, c.language), c.text);
  }
}

TEST(PopupMessages, TheSystemLanguageComesFromTheLocaleVariablesInTheirOrder) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    Language expected;
  };
  // The first variable that has a value decides, in the order all, messages, lang. An empty string
  // counts as unset: with "", zh_CN and ru_RU the answer is Chinese. Both zh_CN and zh_TW give
  // Chinese, while de_DE, "C" and no variable at all fall back to English.
  for (const Case c : {Case{nullptr, nullptr, "ru_RU.UTF-8", Language::Russian},
                       Case{nullptr, nullptr, "zh_CN.UTF-8", Language::Chinese},
                       Case{nullptr, nullptr, "zh_TW", Language::Chinese},
                       Case{nullptr, nullptr, "en_GB.UTF-8", Language::English},
                       Case{nullptr, nullptr, "de_DE.UTF-8", Language::English},
                       Case{nullptr, nullptr, nullptr, Language::English},
                       Case{"ru_RU.UTF-8", "zh_CN.UTF-8", "en_US.UTF-8", Language::Russian},
                       Case{"", "zh_CN.UTF-8", "ru_RU.UTF-8", Language::Chinese},
                       Case{nullptr, nullptr, "C", Language::English}}) {
    SCOPED_TRACE(c.lang ? c.lang : "(unset)");
    Locale locale(c.all, c.messages, c.lang);
    EXPECT_EQ(VAdsPopup::SystemLanguage(), c.expected);
  }
}

struct Popup : AdsTest {
  // The empty body makes the fixture a concrete class, so a test can create it as a local
  // variable, several times if needed. Googletest does not call SetUp on such an object, so each
  // test calls Boot itself.
  void TestBody() override {}
};

TEST(PopupButtons, ABuyConfirmsAtOnceAndNoNeitherConfirmsNorKeepsTheGamePaused) {
  Popup t;
  t.Boot();
  int confirmed = 0;
  // First() ends the subscription after one event, so the listener has to be added again after the
  // second Init. Without that, the check after No would pass merely because nobody was listening.
  const auto listen = [&] {
    VAdsPopup::eventOk().First().Subscribe([&](tr::rx::Unit) { ++confirmed; }).AddTo(VAdsPopup::disPopup);
  };
  // Fixes the language, so that the expected message does not depend on the locale of the machine
  // running the test.
  Locale english(nullptr, nullptr, "en_US.UTF-8");
  VAdsPopup::Init(VAdsPopup::BUY_FOR_COINS, 0, 120, 500);
  listen();
  EXPECT_EQ(t.popup()->messageText->text, "Buy the chosen item for <b>120</b> coins?");
  t.PressYes();
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(t.PopupShown());
  EXPECT_FALSE(t.publisher->IsShown(Card::Reward)) << "a purchase needs no video";
  EXPECT_EQ(tr::Time::timeScale(), 1.f);

  VAdsPopup::Init(VAdsPopup::BUY_FOR_COINS, 0, 120, 500);
  listen();
  AdsTest::Press(&t.popup()->buttonNo->object());
  EXPECT_FALSE(t.PopupShown());
  // The count is still 1 from the purchase above, so No has added nothing.
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(tr::Time::timeScale(), 1.f);
}

TEST(PopupButtons, TheBackKeyClosesWithoutConfirming) {
  Popup t;
  t.Boot();
  int confirmed = 0;
  VAdsPopup::Init(VAdsPopup::VIDEO_FOR_COINS, 50, 0, 0);
  VAdsPopup::eventOk().First().Subscribe([&](tr::rx::Unit) { ++confirmed; }).AddTo(VAdsPopup::disPopup);
  // Checked while the popup is open, so that the 1 at the end shows a real change and not a pause
  // that never happened.
  EXPECT_EQ(tr::Time::timeScale(), 0.f);
  t.h.TapKey(tr::Key::Escape);
  t.h.Step();
  EXPECT_FALSE(t.PopupShown());
  EXPECT_EQ(confirmed, 0);
  EXPECT_FALSE(t.publisher->IsShown(Card::Reward));
  EXPECT_EQ(tr::Time::timeScale(), 1.f);
}

TEST(PopupTimeScale, OnlyAVisiblePopupPausesAndEveryWayOutUnpauses) {
  enum class Exit { Hide, Deactivate, DisableComponent, Destroy };
  for (const Exit exit : {Exit::Hide, Exit::Deactivate, Exit::DisableComponent, Exit::Destroy}) {
    SCOPED_TRACE(static_cast<int>(exit));
    // A new fixture for each way out, since some of them leave the popup disabled or destroyed for
    // good.
    Popup t;
    t.Boot();
    VAdsPopup* popup = t.popup();
    VAdsPopup::Init(VAdsPopup::VIDEO_FOR_COINS, 50, 0, 0);
    ASSERT_EQ(tr::Time::timeScale(), 0.f);
    switch (exit) {
      case Exit::Hide:
        popup->Hide();
        break;
      case Exit::Deactivate:
        popup->object().SetActive(false);
        break;
      case Exit::DisableComponent:
        popup->SetEnabled(false);
        break;
      case Exit::Destroy:
        tr::Destroy(&popup->object());
        // Only this way out gets a frame before the check. The other three must restore the time
        // scale within the call itself.
        t.h.Step();
        break;
    }
    EXPECT_EQ(tr::Time::timeScale(), 1.f);
  }

  // Under a hidden parent nobody could see or close it: the game goes on.
  Popup t;
  t.Boot();
  tr::Object* holder = tr::CreateObject("Hidden");
  t.popup()->object().transform().SetParent(&holder->transform());
  // The popup's own active flag is not touched here. Only its parent is off, which is enough to
  // keep it out of sight, so Init must leave the time scale at 1.
  holder->SetActive(false);
  VAdsPopup::Init(VAdsPopup::VIDEO_FOR_COINS, 50, 0, 0);
  EXPECT_EQ(tr::Time::timeScale(), 1.f);
}

TEST(PopupTimeScale, NoPopupLogsAndLeavesTheGameRunning) {
  // A bare harness without Boot, so Init finds no popup to show.
  GameHarness h;
  h.log().Clear();
  int confirmed = 0;
  VAdsPopup::Init(VAdsPopup::VIDEO_FOR_COINS, 50, 0, 0);
  VAdsPopup::eventOk().First().Subscribe([&](tr::rx::Unit) { ++confirmed; }).AddTo(VAdsPopup::disPopup);
  EXPECT_TRUE(h.log().Contains("Не могу найти popup с рекламой"));
  EXPECT_EQ(tr::Time::timeScale(), 1.f);
  // The subscription list is static and outlives this test, while the listener holds a reference
  // to the local counter. Clearing the list drops the listener before the counter goes out of
  // scope.
  VAdsPopup::disPopup.Clear();
}

}  // namespace
}  // namespace tenring::test
