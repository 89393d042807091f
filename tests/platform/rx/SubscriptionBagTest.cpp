/*
 * Checks how a bag holds subscriptions and ends them on Clear, Dispose or destruction. AddTo hands
 * a subscription over and returns it, so a caller can keep a handle or chain further. A cleared
 * bag can be filled again, while a disposed one ends whatever is added later.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/rx/Subject.h"
#include "platform/rx/SubscriptionBag.h"

namespace tr::rx {
namespace {

// A minimal owner: AddTo works with it through AddSubscription, whether given a reference or a
// pointer.
struct Owner {
  std::vector<Subscription> held;
  void AddSubscription(const Subscription& s) { held.push_back(s); }
};

TEST(SubscriptionBagTest, ClearEndsEverythingAndTheBagStaysUsable) {
  Subject<int> subject;
  int calls = 0;
  SubscriptionBag bag;
  Subscription a = subject.Subscribe([&] { ++calls; }).AddTo(bag);
  subject.Subscribe([&] { ++calls; }).AddTo(bag);
  bag.Clear();
  subject.OnNext(1);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(a.IsDisposed());
  EXPECT_FALSE(subject.HasObservers());
  subject.Subscribe([&] { ++calls; }).AddTo(bag);
  subject.OnNext(2);
  EXPECT_EQ(calls, 1);
  // The two cleared subscriptions no longer count, just the one added since.
  EXPECT_EQ(bag.Count(), 1u);
}

TEST(SubscriptionBagTest, DisposedBagEndsLaterAdditionsAtOnce) {
  Subject<int> subject;
  SubscriptionBag bag;
  bag.Dispose();
  Subscription s = subject.Subscribe([] {}).AddTo(bag);
  EXPECT_TRUE(s.IsDisposed());
  EXPECT_FALSE(subject.HasObservers());
}

TEST(SubscriptionBagTest, DestructorEnds) {
  // The subject is declared outside the inner block so that it outlives the bag and can still send
  // afterwards.
  Subject<int> subject;
  int calls = 0;
  {
    SubscriptionBag bag;
    subject.Subscribe([&] { ++calls; }).AddTo(bag);
  }
  subject.OnNext(1);
  EXPECT_EQ(calls, 0);
}

TEST(SubscriptionBagTest, RepeatedDisposeAndCopiesAreHarmless) {
  Subject<int> subject;
  int calls = 0;
  Subscription s = subject.Subscribe([&] { ++calls; });
  Subscription copy = s;
  // Copies are handles to one subscription, so ending it through the copy shows on the original,
  // and disposing again through either does nothing.
  copy.Dispose();
  EXPECT_TRUE(s.IsDisposed());
  s.Dispose();
  copy.Dispose();
  SubscriptionBag bag;
  s.AddTo(bag);  // an ended subscription is not kept
  EXPECT_EQ(bag.Count(), 0u);
  bag.Dispose();
  bag.Dispose();
  bag.Clear();
  // A handle that was never attached to anything counts as disposed.
  Subscription empty;
  EXPECT_TRUE(empty.IsDisposed());
  empty.Dispose();
  subject.OnNext(1);
  EXPECT_EQ(calls, 0);
}

TEST(SubscriptionBagTest, AddToAnOwnerHandsItTheSubscription) {
  Subject<int> subject;
  Owner owner;
  // The owner ends up with two handles to the same subscription, so disposing the first ends the
  // second.
  subject.Subscribe([] {}).AddTo(owner).AddTo(&owner);
  ASSERT_EQ(owner.held.size(), 2u);
  owner.held[0].Dispose();
  EXPECT_TRUE(owner.held[1].IsDisposed());
}

TEST(SubscriptionBagTest, OneShotSubscriptionsInABagEndOnTheirOwn) {
  Subject<int> subject;
  SubscriptionBag bag;
  int calls = 0;
  for (int i = 0; i < 1000; ++i) {
    // Each round's subscription ends on the value sent right after it, giving one call per round.
    // The bag must drop it by itself, or 1000 ended entries would pile up.
    subject.First().Subscribe([&] { ++calls; }).AddTo(bag);
    subject.OnNext(i);
  }
  EXPECT_EQ(calls, 1000);
  EXPECT_EQ(bag.Count(), 0u);
  EXPECT_FALSE(subject.HasObservers());
}

}  // namespace
}  // namespace tr::rx
