/*
 * Checks what happens when a handler acts on the very source that is calling it, by subscribing,
 * disposing, writing, destroying it or throwing. Most handlers append to the fixture's log, so
 * comparing the log checks both who was called and in which order. Several tests clear the log
 * after subscribing, because a reactive value has by then delivered its current value to the new
 * handlers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/ReactiveValue.h"
#include "platform/rx/Subject.h"
#include "platform/rx/SubscriptionBag.h"

namespace tr::rx {
namespace {

// Handlers named A, B, C write "A1" etc. into one log, in call order.
class Reentrancy : public ::testing::Test {
 protected:
  std::vector<std::string> log;
  auto Logger(std::string name) {
    // The name is captured by copy because the handler outlives this call. Logger("B") given 1
    // adds "B1".
    return [this, name](int v) { log.push_back(name + std::to_string(v)); };
  }
  using Log = std::vector<std::string>;
};

TEST_F(Reentrancy, SubscriberAddedDuringNotificationWaitsForTheNextOne) {
  ReactiveValue<int> value(0);
  Subject<int> subject;
  value.Subscribe([&](int v) {
    log.push_back("A" + std::to_string(v));
    // B receives 1 from its own Subscribe, so the notification still in progress must skip it, or
    // "B1" would appear twice.
    if (v == 1) value.Subscribe(Logger("B"));  // gets the current value as its first, only once
  });
  subject.Subscribe([&](int v) {
    log.push_back("S" + std::to_string(v));
    // A subject has no current value to hand over, so T sees nothing of 1 and starts with 2.
    if (v == 1) subject.Subscribe(Logger("T"));
  });
  value = 1;
  subject.OnNext(1);
  EXPECT_EQ(log, (Log{"A0", "A1", "B1", "S1"}));
  log.clear();
  value = 2;
  subject.OnNext(2);
  EXPECT_EQ(log, (Log{"A2", "B2", "S2", "T2"}));
}

TEST_F(Reentrancy, SubscriberDisposedDuringNotificationReceivesNothingMore) {
  for (bool subject : {false, true}) {
    SCOPED_TRACE(subject ? "subject" : "reactive value");
    log.clear();
    ReactiveValue<int> value(0);
    Subject<int> events;
    Observable<int> source = subject ? events.AsObservable() : value.AsObservable();
    // Both handles are declared ahead of the handlers that capture them. With the reactive value,
    // handlers run for 0 inside Subscribe, before the handle is assigned, which is why they
    // dispose only on 1.
    Subscription b;
    Subscription self;
    source.Subscribe([&](int v) {
      log.push_back("A" + std::to_string(v));
      // B comes after A in the same pass and must be skipped although that pass had already begun,
      // so no "B1" is logged.
      if (v == 1) b.Dispose();
    });
    b = source.Subscribe(Logger("B"));
    self = source.Subscribe([&](int v) {
      log.push_back("C" + std::to_string(v));
      if (v == 1) self.Dispose();
    });
    source.Subscribe(Logger("D"));
    log.clear();
    subject ? events.OnNext(1) : value.SetValue(1);
    subject ? events.OnNext(2) : value.SetValue(2);
    EXPECT_EQ(log, (Log{"A1", "C1", "D1", "A2", "D2"}));
    EXPECT_TRUE(b.IsDisposed());
    EXPECT_TRUE(self.IsDisposed());
  }
}

TEST_F(Reentrancy, NestedWritesNotifyDepthFirstAndTheOuterValueArrivesLast) {
  ReactiveValue<int> value(0);
  value.Subscribe([&](int v) {
    log.push_back("A" + std::to_string(v));
    // The nested write runs a full pass of its own, A2, B2, C2, before the outer pass goes on to B
    // and C with 1.
    if (v == 1) value = 2;
  });
  value.Subscribe(Logger("B"));
  value.Subscribe(Logger("C"));
  log.clear();
  value = 1;
  // The nested write reaches everyone at once; B and C then get the outer value they had not seen.
  EXPECT_EQ(log, (Log{"A1", "A2", "B2", "C2", "B1", "C1"}));
  // B and C were last handed 1 while the stored value is 2, so a handler's argument can be older
  // than Value().
  EXPECT_EQ(value.Value(), 2);
}

TEST_F(Reentrancy, WriteDuringFirstDeliveryReachesTheNewSubscriber) {
  ReactiveValue<int> ammo(12);
  int last = -1;
  ammo.Subscribe([&](int v) {
    last = v;
    // The write happens inside Subscribe, while 12 is still being delivered, and must already
    // reach this handler. The nested call gets 10, fails the test v > 10 and so ends the
    // recursion.
    if (v > 10) ammo = 10;  // clamps the value it was handed
  });
  EXPECT_EQ(ammo.Value(), 10);
  EXPECT_EQ(last, 10);
}

TEST_F(Reentrancy, ValueOrSubjectDestroyedByItsOwnHandler) {
  auto value = std::make_unique<ReactiveValue<int>>(0);
  auto subject = std::make_unique<Subject<int>>();
  value->Subscribe([&](int v) {
    log.push_back("A" + std::to_string(v));
    // Destroys the object whose SetValue is still running, so the rest of the pass must not touch
    // it or call B. The check for 1 keeps the delivery of 0 on subscribing from doing this too
    // early; the subject below sends nothing on subscribing and needs no check.
    if (v == 1) value.reset();
  });
  Subscription b = value->Subscribe(Logger("B"));
  subject->Subscribe([&](int v) {
    log.push_back("S" + std::to_string(v));
    subject.reset();
  });
  Subscription t = subject->Subscribe(Logger("T"));
  log.clear();
  value->SetValue(1);
  subject->OnNext(1);
  EXPECT_EQ(log, (Log{"A1", "S1"}));
  EXPECT_TRUE(b.IsDisposed());
  EXPECT_TRUE(t.IsDisposed());
}

TEST_F(Reentrancy, DisposingReleasesTheHandlerAtOnceEvenAfterAHandlerThrew) {
  ReactiveValue<int> value(0);
  auto token = std::make_shared<int>(0);
  value.Subscribe([](int v) {
    if (v == 1) throw std::runtime_error("handler failed");
  });
  Subscription held = value.Subscribe([token](int) {});
  EXPECT_THROW(value = 1, std::runtime_error);
  // The two owners are the local token and the copy inside the held handler. The failed pass must
  // not stop Dispose from releasing that copy.
  EXPECT_EQ(token.use_count(), 2);
  held.Dispose();
  EXPECT_EQ(token.use_count(), 1);  // not parked until some later notification
  std::vector<int> seen;
  // The new subscriber starts with 1, which shows that the value was stored although a handler
  // threw.
  value.Subscribe([&](int v) { seen.push_back(v); });
  value = 2;
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(Reentrancy, TakeOneStaysOneWhenItsHandlerWritesTheSource) {
  ReactiveValue<int> value(0);
  std::vector<int> seen;
  int completions = 0;
  // Skip drops the initial 0 and 5 uses up Take's single place. The handler then writes 6 before
  // returning, so Take has to count 5 before calling it; otherwise 6 would come back in, write 7,
  // and so on.
  Subscription s = value.Skip(1).Take(1).Subscribe(
      [&](int v) {
        seen.push_back(v);
        value = v + 1;
      },
      [&] { ++completions; });
  value = 5;
  value = 9;
  EXPECT_EQ(seen, (std::vector<int>{5}));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(s.IsDisposed());
  EXPECT_FALSE(value.HasSubscribers());
}

TEST_F(Reentrancy, BagClearedFromAHandlerOfItsOwnSubscription) {
  Subject<int> subject;
  SubscriptionBag bag;
  subject
      .Subscribe([&](int v) {
        log.push_back("A" + std::to_string(v));
        // Ends the subscription whose handler is running as well as B, which is later in the same
        // pass and so gets no 1. The bag accepts C afterwards.
        bag.Clear();
      })
      .AddTo(bag);
  subject.Subscribe(Logger("B")).AddTo(bag);
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_EQ(log, (Log{"A1"}));
  subject.Subscribe(Logger("C")).AddTo(bag);
  subject.OnNext(3);
  EXPECT_EQ(log, (Log{"A1", "C3"}));
}

}  // namespace
}  // namespace tr::rx
