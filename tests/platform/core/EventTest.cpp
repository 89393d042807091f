// Multicast events: order, and connecting or disconnecting while one is being raised.
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tr {
namespace {

using Calls = std::vector<std::string>;

TEST(EventTest, HandlersRunInConnectionOrderUntilDisconnected) {
  Event<int> e;
  Calls calls;
  auto a = e.Connect([&](int v) { calls.push_back("a" + std::to_string(v)); });
  auto b = e.Connect([&](int v) { calls.push_back("b" + std::to_string(v)); });
  e.Invoke(1);
  // Connected() asks about the event's present state, so it turns false after Disconnect and also
  // after Clear, as for b below.
  EXPECT_TRUE(a.Connected());
  a.Disconnect();
  a.Disconnect();  // twice is harmless
  EXPECT_FALSE(a.Connected());
  e.Invoke(2);
  EXPECT_EQ(calls, (Calls{"a1", "b1", "b2"}));
  EXPECT_TRUE(e.HasHandlers());
  e.Clear();
  EXPECT_FALSE(e.HasHandlers());
  EXPECT_FALSE(b.Connected());
  // A default connection belongs to no event; disconnecting it does nothing.
  Event<int>::Connection none;
  none.Disconnect();
  EXPECT_FALSE(none.Connected());
}

TEST(EventTest, ChangesDuringAnInvokeFollowTheRules) {
  struct Case {
    const char* name;
    // Called by the first handler with the event and the connections of handlers b and c.
    void (*during)(Event<>& e, Event<>::Connection& b, Event<>::Connection& c, Calls& calls);
    // The calls expected from two invokes of the same event, with the list cleared in between. The
    // second shows what lasts: a removed handler stays away and an added one takes part.
    Calls first, second;
  };
  const std::vector<Case> cases = {
      {"disconnect a later handler",
       [](Event<>&, Event<>::Connection& b, Event<>::Connection&, Calls&) { b.Disconnect(); },
       {"a", "c"},
       {"a", "c"}},
      {"connect a new handler: not called by this invoke",
       [](Event<>& e, Event<>::Connection&, Event<>::Connection&, Calls& calls) {
         // The returned connection is dropped, yet the handler stays: a Connection going out of
         // scope does not disconnect it.
         e.Connect([&calls] { calls.push_back("new"); });
       },
       {"a", "b", "c"},
       {"a", "b", "c", "new"}},  // the one added by the second invoke waits too
      {"clear everything",
       [](Event<>& e, Event<>::Connection&, Event<>::Connection&, Calls&) { e.Clear(); },
       {"a"},
       {}},
      {"raise again from inside (depth first)",
       [](Event<>& e, Event<>::Connection&, Event<>::Connection&, Calls& calls) {
         // Lets handler a raise the event once more and no deeper. The nested a sees depth 1 and
         // returns, b and c run, and only then does the outer invoke go on to its own b and c.
         // Back at 0, the second invoke does the same.
         static int depth = 0;
         if (depth > 0) return;
         ++depth;
         calls.push_back("(");
         e.Invoke();
         calls.push_back(")");
         --depth;
       },
       {"a", "(", "a", "b", "c", ")", "b", "c"},
       {"a", "(", "a", "b", "c", ")", "b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Event<> e;
    Calls calls;
    // Declared before handler a, which captures them by reference; they are filled in before the
    // first Invoke.
    Event<>::Connection b, cc;
    auto a = e.Connect([&] {
      calls.push_back("a");
      c.during(e, b, cc, calls);
    });
    b = e.Connect([&] { calls.push_back("b"); });
    cc = e.Connect([&] { calls.push_back("c"); });
    e.Invoke();
    EXPECT_EQ(calls, c.first);
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, c.second);
  }
}

TEST(EventTest, AHandlerMayDestroyTheEventItIsCalledFrom) {
  auto e = std::make_unique<Event<>>();
  Calls calls;
  e->Connect([&] {
    calls.push_back("first");
    // The event goes away while its Invoke is still running, so Invoke must not touch the event's
    // own members afterwards.
    e.reset();
  });
  e->Connect([&] { calls.push_back("second"); });
  e->Invoke();
  ASSERT_FALSE(calls.empty());
  // Only the first call is checked; the test leaves open whether the second handler still runs.
  EXPECT_EQ(calls.front(), "first");
}

TEST(EventTest, AHandlerMayDisconnectItself) {
  Event<> e;
  int calls = 0;
  // Declared first so that the handler can capture it. Connect assigns it before Invoke runs, so
  // the handler finds a valid connection.
  Event<>::Connection self;
  self = e.Connect([&] {
    ++calls;
    self.Disconnect();
  });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(e.HasHandlers());
}

}  // namespace
}  // namespace tr
