/*
 * Runs the consent screen from download to stored consent against a local test server, frame by
 * frame. A loader fetches the policy page, the view moves from loading to the document or the
 * error window, and accepting stores a flag and opens the next scene. Time in the game advances by
 * a fixed frame, while real network waits happen between frames, so time limits do not depend on
 * the speed of the machine. Start must come first in a test of the screen, as it builds the
 * harness and finds the three objects the helpers use. The last tests cover the account table and
 * clickable links on their own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/AccountBase.h"
#include "shell/DocLoader.h"
#include "shell/HypertextContainer.h"
#include "shell/PolicyManager.h"
#include "shell/PolicyView.h"
#include "tests/support/GameHarness.h"
#include "tests/support/LoopbackServer.h"

namespace {

using tenring::DocLoader;
using tenring::PolicyManager;
using tenring::PolicyView;
using State = PolicyView::State;

constexpr double FRAME = 1.0 / 60.0;
// The served /en.html has the same header, so the header alone cannot tell the two apart; the
// tests also look in the log for the line about reading the stored copy.
const std::string CACHED_HEADER = "<b>Tenring privacy policy</b>";
const std::string REFUSED = "http://127.0.0.1:1/en.html";  // nothing listens there: fails at once

class ConsentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = &tr::test::LoopbackServer::Shared();
    ASSERT_TRUE(server->Started()) << "the loopback server did not start";
  }
  // The override is static and would otherwise carry over into the next test.
  void TearDown() override {
    PolicyManager::urlOverride.clear();
    h.reset();
  }

  // The consent scene first, the sample scene after it, as the start-up order has them.
  void Start(const std::string& url, bool accepted = false) {
    // Assigning the new harness directly would construct it while the old one still exists, so the
    // old one is released first.
    h.reset();  // one engine at a time
    h = std::make_unique<tenring::test::GameHarness>(tr::test::HarnessOptions{FRAME});
    // The stored flag and the address have to be in place before the scene loads, because the
    // screen acts on them when it starts.
    if (accepted) h->store().SetInt(PolicyManager::PREFS_KEY, 1);
    PolicyManager::urlOverride = url;
    h->engine().SetBuildList({"scenes/consent.json", "scenes/sample.json"});
    tr::Scene* scene = h->LoadScene(0);
    // With consent already given the start moves on to the next scene, so the returned scene is
    // not asserted, and the objects looked up below may be null.
    if (!accepted) {
      ASSERT_NE(scene, nullptr);
    }
    manager = tr::FindFirst<PolicyManager>();
    view = tr::FindFirst<PolicyView>();
    loader = tr::FindFirst<DocLoader>();
  }
  // One frame at the fixed frame time. While a download is in flight and waitForNetwork is set,
  // first waits (briefly) on its socket: that is the network's time, never game time.
  void Frame(bool waitForNetwork = true) {
    // Waits at most 50 ms of real time per frame. Without the wait, frames could run through the
    // game's time limit before a healthy local server had answered.
    if (waitForNetwork && loader && loader->pendingRequest()) loader->pendingRequest()->Wait(50);
    h->Step();
  }
  // Frames until the screen settles on the document or the error window; the frame count.
  int Settle(bool waitForNetwork = true, double maxSeconds = 11.0) {
    // About 660 frames for the default 11 s, which is just beyond the 10 s after which the game
    // gives up. The count starts at 1 and -1 means the screen never settled, so callers assert on
    // a value above 0.
    const int limit = static_cast<int>(maxSeconds / FRAME);
    for (int f = 1; f <= limit; ++f) {
      Frame(waitForNetwork);
      if (view->CurrentState() == State::Loaded || view->CurrentState() == State::Error) return f;
    }
    return -1;
  }
  std::string Header() { return view->window()->headerText->text; }
  std::string Main() { return view->window()->mainText->text; }
  bool Shown(tr::Component* c) { return c->object().activeInHierarchy(); }

  static tr::test::LoopbackServer* server;
  std::unique_ptr<tenring::test::GameHarness> h;
  PolicyManager* manager = nullptr;
  PolicyView* view = nullptr;
  DocLoader* loader = nullptr;
};
tr::test::LoopbackServer* ConsentTest::server = nullptr;

TEST_F(ConsentTest, EveryServerEndsInTheDocumentTheStoredCopyOrTheErrorWindow) {
  // The three ways a start can end. A failed download falls back on the stored copy, while page
  // redirects that are refused or never end, and the time limit, lead to the error window.
  enum End { Document, StoredCopy, ErrorWindow };
  struct Case {
    std::string url;
    End end;
    std::string header;  // for Document
    bool waitForNetwork = true;
  } cases[] = {
      {server->Http("/en.html"), Document, "<b>Tenring privacy policy</b>"},
      {server->Http("/ru.html"), Document, "<b>Политика конфиденциальности Tenring</b>"},
      {server->Http("/zh.html"), Document, "<b>Tenring 隐私政策</b>"},
      {server->Http("/redirect.html"), Document, "<b>Moved header</b>"},
      {server->Http("/self.html"), ErrorWindow, ""},
      {server->Http("/to-file.html"), ErrorWindow, ""},
      {server->Http("/loop"), StoredCopy, ""},
      {server->Http("/big"), StoredCopy, ""},
      {server->Https("/en.html"), StoredCopy, ""},
      {server->Http("/wrong.html"), ErrorWindow, ""},
      // These two would take the client's own 10 s of real time; the game's 10 s pass first.
      {server->Http("/slow"), ErrorWindow, "", false},
      {server->Silent(), ErrorWindow, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // A fresh harness for every row also means a fresh log, so the log checks below see this row's
    // messages alone.
    Start(c.url);
    const int frames = Settle(c.waitForNetwork);
    ASSERT_GT(frames, 0) << "still " << static_cast<int>(view->CurrentState()) << " after 11 s of game time";
    switch (c.end) {
      case Document:
        EXPECT_EQ(view->CurrentState(), State::Loaded);
        EXPECT_EQ(Header(), c.header);
        EXPECT_FALSE(h->log().Contains("Reading Cached Policy Text"));
        break;
      case StoredCopy:
        EXPECT_EQ(view->CurrentState(), State::Loaded);
        EXPECT_EQ(Header(), CACHED_HEADER);
        EXPECT_TRUE(h->log().Contains("WWW Error: "));
        EXPECT_TRUE(h->log().Contains("Reading Cached Policy Text (UTC time: "));
        break;
      case ErrorWindow:
        EXPECT_EQ(view->CurrentState(), State::Error);
        EXPECT_TRUE(Shown(view->errorWindow()));
        EXPECT_FALSE(Shown(view->window()));
        EXPECT_NE(view->errorWindow()->mainText->text, "");
        break;
    }
  }
}

// The page keeps redirecting to itself. The loader has to end with a result of false, not with
// none at all, and report the limit once instead of on every hop.
TEST_F(ConsentTest, ARedirectLoopOfPagesStopsAfterFiveWithOneLine) {
  Start(server->Http("/self.html"));
  ASSERT_GT(Settle(), 0);
  EXPECT_EQ(view->CurrentState(), State::Error);
  EXPECT_EQ(loader->Result, false);
  EXPECT_EQ(h->log().Count("more than 5 page redirects"), 1);
}

TEST_F(ConsentTest, TheServedPageIsShownWithinFiveFramesOfItsArrivalWithItsLinks) {
  Start(server->Http("/en.html"));
  int arrived = -1, shown = -1;
  for (int f = 0; f < 600 && shown < 0; ++f) {
    Frame();
    // Both moments are taken after the same frame, so a page shown in the frame of its arrival
    // gives a difference of 0. The loop is limited to 600 frames, or 10 s.
    if (arrived < 0 && loader->Result.has_value()) arrived = f;
    if (view->CurrentState() == State::Loaded) shown = f;
  }
  ASSERT_GE(arrived, 0);
  ASSERT_GE(shown, 0);
  EXPECT_LE(shown - arrived, 5);
  // Links are turned into coloured text for display, and their addresses are kept apart in the
  // container, in the order of the page.
  EXPECT_NE(Main().find("<color=#8AB4F8FF>SQLite</color>"), std::string::npos);
  auto* links = view->HrefContainer().Get();
  ASSERT_NE(links, nullptr);
  ASSERT_EQ(links->hrefs().size(), 2u);
  EXPECT_EQ(links->hrefs()[0].link, "https://www.sqlite.org/");
  EXPECT_EQ(links->hrefs()[1].link, PolicyManager::POLICY_PAGE_BASE);
}

TEST_F(ConsentTest, TickingAndConfirmingFadesOutStoresConsentAndMovesOn) {
  Start(REFUSED);
  ASSERT_GT(Settle(), 0);
  ASSERT_EQ(view->CurrentState(), State::Loaded);
  auto* win = view->window();
  EXPECT_FALSE(Shown(win->okButton.Get()));
  // A real click on the box, through the overlay that lets pointers pass.
  tr::ui::EventSystem events;
  h->Click(0, win->agreeButton->object().GetComponent<tr::ui::RectTransform>()->ScreenRect().center());
  EXPECT_TRUE(view->IsChecked());
  EXPECT_TRUE(Shown(win->okButton.Get()));
  win->agreeButton->onClick.Invoke();  // ticking twice hides the confirm button again
  EXPECT_FALSE(view->IsChecked());
  EXPECT_FALSE(Shown(win->okButton.Get()));
  EXPECT_FALSE(win->checkmarkImage->enabled());
  win->agreeButton->onClick.Invoke();
  // Asking for the state in force keeps the tick.
  view->RequestState(State::Loaded);
  Frame();
  EXPECT_TRUE(view->IsChecked());

  int calls = 0;
  float alphaAtCall = 0.f;
  // The original callback is kept and called from the wrapper, so that consent is still stored and
  // the scene still changes. The wrapper notes the overlay's opacity at that moment: 1 means the
  // fade had finished.
  auto accept = view->OnUserAcceptsPolicy;
  view->OnUserAcceptsPolicy = [&] {
    ++calls;
    alphaAtCall = view->overlayImage->color.a;
    accept();
  };
  win->okButton->onClick.Invoke();
  // The click itself stores nothing; the flag is written when the fade has ended, for which the
  // loop below allows 120 frames, or 2 s.
  EXPECT_EQ(h->store().GetInt(PolicyManager::PREFS_KEY, 0), 0);
  for (int f = 0; f < 120 && calls == 0; ++f) Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(alphaAtCall, 1.f);
  EXPECT_EQ(h->store().GetInt(PolicyManager::PREFS_KEY, 0), 1);
  h->Step(3);
  EXPECT_EQ(h->engine().GetActiveScene()->buildIndex(), 1);
}

// The address given would work, so the absence of a loader and of any download error shows that
// the stored flag alone decided the way.
TEST_F(ConsentTest, ASecondStartGoesStraightOnWithoutADownload) {
  Start(server->Http("/en.html"), true);
  h->Step(2);
  EXPECT_EQ(h->engine().GetActiveScene()->buildIndex(), 1);
  EXPECT_FALSE(h->log().Contains("WWW Error"));
  EXPECT_EQ(tr::FindFirst<DocLoader>(), nullptr);
}

TEST_F(ConsentTest, RetryingCancelsTheEarlierDownload) {
  Start(server->Silent());
  ASSERT_GT(Settle(false), 0);
  ASSERT_EQ(view->CurrentState(), State::Error);
  // A weak pointer watches the request without keeping it alive. It is still held while the error
  // window is shown, and expires once the retry has replaced it.
  const std::weak_ptr<tr::net::HttpRequest> first = loader->pendingRequest();
  EXPECT_FALSE(first.expired());
  view->errorWindow()->okButton->onClick.Invoke();
  Frame(false);  // the routine sees the retry
  Frame(false);  // the view enters the requested state
  EXPECT_EQ(view->CurrentState(), State::Loading);
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(loader->requestNumber(), 2u);
}

// An empty page counts as a successful download, so the result is true although the error window
// appears. Its button then leads to the stored copy and not to a second download.
TEST_F(ConsentTest, AnEmptyDocumentsErrorButtonShowsTheStoredCopy) {
  Start(server->Http("/empty.html"));
  ASSERT_GT(Settle(), 0);
  ASSERT_EQ(view->CurrentState(), State::Error);
  EXPECT_EQ(loader->Result, true);
  view->errorWindow()->okButton->onClick.Invoke();
  Frame();  // the routine converts the stored copy
  Frame();  // the view shows it
  EXPECT_EQ(view->CurrentState(), State::Loaded);
  EXPECT_EQ(Header(), CACHED_HEADER);
}

// The page itself arrives over HTTP, but its redirect names a local file. The loader must refuse
// that, end with false, and log both addresses.
TEST_F(ConsentTest, APageRedirectKeepsToTheAddressRules) {
  Start(server->Http("/to-file.html"));
  ASSERT_GT(Settle(), 0);
  EXPECT_EQ(loader->Result, false);
  EXPECT_TRUE(h->log().Contains("refused a page redirect from " + server->Http("/to-file.html") +
                                " to file:///etc/passwd"));
}

TEST_F(ConsentTest, ADestroyedLoaderCancelsItsDownload) {
  Start(server->Silent());
  Frame(false);
  const std::weak_ptr<tr::net::HttpRequest> request = loader->pendingRequest();
  ASSERT_FALSE(request.expired());
  h->engine().DestroyNow(&loader->object());
  EXPECT_TRUE(request.expired());
  // Steps the harness directly, because Frame would read the loader that has just been destroyed.
  h->Step(5);  // nothing arrives at the destroyed loader
  EXPECT_EQ(tr::FindFirst<DocLoader>(), nullptr);
}

// Leaving from the error window must request the end of the app and write no consent key, so the
// next start asks again.
TEST_F(ConsentTest, TheBackKeyLeavesWithoutConsent) {
  Start(server->Http("/wrong.html"));
  ASSERT_GT(Settle(), 0);
  ASSERT_EQ(view->CurrentState(), State::Error);
  h->TapKey(tr::Key::Back);
  h->Step();
  EXPECT_TRUE(h->engine().QuitRequested());
  EXPECT_FALSE(h->store().HasKey(PolicyManager::PREFS_KEY));
}

// The three lists are matched by index. RU is at index 1, where the needed flag is 0, so it gets
// the first address; DE is not listed and gets the first as well. ZH has its flag set and keeps
// its own.
TEST(AccountData, ALanguageWithoutItsDocumentUsesTheFirst) {
  tenring::AccountData a;
  a.policyLanguages = {"EN", "RU", "ZH"};
  a.neededLanguages = {1, 0, 1};
  a.localUrls = {"en", "ru", "zh"};
  struct Case {
    const char* language;
    const char* url;
  } cases[] = {{"EN", "en"}, {"RU", "en"}, {"ZH", "zh"}, {"DE", "en"}};
  for (const Case& c : cases) EXPECT_EQ(a.UrlFor(c.language), c.url) << c.language;
}

// An unknown account name gives the first row and a log line, not an error.
TEST(AccountBase, HasSixRowsAndFallsBackToTheFirst) {
  tr::LogCapture log;
  tenring::AccountBase base;
  ASSERT_EQ(base.accounts.size(), 6u);
  EXPECT_EQ(base.GetAccounts().code, "Tarnwick");
  base.accountName = "QuensaApps";
  EXPECT_EQ(base.GetAccounts().value[1], "QuensaApps");
  EXPECT_EQ(base.GetAccounts().value[3], "black");
  base.accountName = "Nobody";
  EXPECT_EQ(base.GetAccounts().code, "Tarnwick");
  EXPECT_TRUE(log.Contains("Не заданн аккаунт"));
}

}  // namespace

namespace {

// In a box 300 units wide at font size 30 the short link stays on one line, while the long one
// breaks and must be clickable on both.
TEST(HypertextContainer, ALinkThatWrapsGetsTwoBoxesAndClicksFindIt) {
  tenring::test::GameHarness h;
  const std::string json = R"({"objects": [{"id": "canvas", "name": "Canvas", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [1920, 1080]}}, {"type": "Canvas", "fields": {}}],
    "children": [{"id": "t", "name": "T", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [300, 400]}},
      {"type": "Text", "fields": {"fontSize": 30}}, {"type": "HypertextContainer"}]}]}]})";
  std::string error;
  ASSERT_NE(h.LoadSceneJson(json, &error), nullptr) << error;
  auto* text = tr::FindFirst<tr::ui::Text>();
  auto* links = tr::FindFirst<tenring::HypertextContainer>();
  const std::string open = "<color=#8AB4F8FF>", close = "</color>";
  struct Case {
    std::string before, link;
    size_t boxes;
  } cases[] = {
      {"one ", "short", 1},
      {"one two three ", "a link long enough to wrap", 2},
  };
  for (const Case& c : cases) {
    text->text = c.before + open + c.link + close + " after";
    links->ResetHrefs();
    const int start = static_cast<int>(c.before.size());  // ASCII: bytes are characters here
    // The range counts the colour tags as well as the visible words. For "one " and "short" it
    // starts at 4 and covers 17 + 5 + 8 = 30 characters, so it ends at 34.
    links->AddHref(start, start + static_cast<int>((open + c.link + close).size()), "https://x.example/");
    // Called for its effect, with the result ignored: the text has to be laid out before the link
    // boxes can be read.
    text->GetCharacterVertices();
    ASSERT_EQ(links->hrefs().size(), 1u);
    const auto& boxes = links->hrefs()[0].boxes;
    EXPECT_EQ(boxes.size(), c.boxes) << c.link;
    for (const auto& box : boxes) {
      ASSERT_NE(links->HitTest(box.center()), nullptr) << c.link;
      EXPECT_EQ(links->HitTest(box.center())->link, "https://x.example/");
    }
    EXPECT_EQ(links->HitTest({-1000.f, -1000.f}), nullptr);
  }
}

}  // namespace
