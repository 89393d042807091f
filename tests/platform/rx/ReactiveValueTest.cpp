/*
 * Checks that a reactive value hands its current value to a new subscriber, then reports changes,
 * and stays silent on an equal write unless forced. The typed tests run the same steps over six
 * types, taking two differing values from Samples and recording deliveries in the fixture. The
 * plain tests cover float comparison, observables that outlive the value, and subscribing through
 * a copy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/rx/ReactiveValue.h"

namespace tr::rx {
namespace {

struct Target {
  int id = 0;
};
struct Pose {
  int slot = 0;
  float angle = 0.f;
  // Equality has to include angle: the two Pose samples share slot 1 and differ only in angle, so
  // comparing slot alone would swallow a real change.
  bool operator==(const Pose&) const = default;
};

// Two different values of each type a reactive value is used with.
template <class T>
struct Samples;
template <>
struct Samples<int> {
  static int First() { return 3; }
  static int Second() { return -7; }
};
template <>
struct Samples<float> {
  static float First() { return 0.5f; }
  static float Second() { return 1.25f; }
};
template <>
struct Samples<bool> {
  static bool First() { return false; }
  static bool Second() { return true; }
};
template <>
struct Samples<std::string> {
  static std::string First() { return "shot"; }
  // This sample needs heap storage, while the first is short, so both ways of holding a string are
  // exercised.
  static std::string Second() { return "a text well past the small-string buffer of the library"; }
};
// The pointer samples are compared by address, and these objects outlive the tests that point to
// them.
inline Target targetA{1}, targetB{2};
template <>
struct Samples<Target*> {
  static Target* First() { return &targetA; }
  static Target* Second() { return &targetB; }
};
template <>
struct Samples<Pose> {
  static Pose First() { return {1, 0.25f}; }
  static Pose Second() { return {1, 0.5f}; }
};

// The two samples must differ, otherwise a write meant as a change would be silent and the
// expected sequences would not hold.
template <class T>
class ReactiveValueTypes : public ::testing::Test {
 protected:
  T a = Samples<T>::First();
  T b = Samples<T>::Second();
  std::vector<T> seen;
  // The handler keeps a pointer to the fixture. The values it subscribes to are locals of the test
  // bodies, so they are gone before the fixture is.
  auto Record() {
    return [this](const T& v) { seen.push_back(v); };
  }
};
using ValueTypes = ::testing::Types<int, float, bool, std::string, Target*, Pose>;
TYPED_TEST_SUITE(ReactiveValueTypes, ValueTypes);

TYPED_TEST(ReactiveValueTypes, SubscribeDeliversCurrentValueThenEachChange) {
  // The fixture's base depends on TypeParam, so its members have to be reached through this.
  ReactiveValue<TypeParam> value(this->a);
  value.Subscribe(this->Record());
  EXPECT_EQ(this->seen, (std::vector<TypeParam>{this->a}));
  value.SetValue(this->b);
  value = this->a;
  EXPECT_EQ(this->seen, (std::vector<TypeParam>{this->a, this->b, this->a}));
  // Reads through the implicit conversion, which has to agree with Value().
  const TypeParam& read = value;
  EXPECT_EQ(read, this->a);
  EXPECT_EQ(value.Value(), this->a);
}

TYPED_TEST(ReactiveValueTypes, EqualWriteIsSilent) {
  ReactiveValue<TypeParam> value(this->a);
  value.Subscribe(this->Record());
  value.SetValue(this->a);
  // Writes a separately built copy, so silence here depends on comparing contents; for a long
  // string the two buffers are different.
  value = TypeParam(this->a);
  value.SetValue(this->b);
  value.SetValue(this->b);
  EXPECT_EQ(this->seen, (std::vector<TypeParam>{this->a, this->b}));
}

TYPED_TEST(ReactiveValueTypes, ForceNotifyAlwaysNotifies) {
  ReactiveValue<TypeParam> value(this->a);
  value.Subscribe(this->Record());
  // Four deliveries result: a on subscribing, a again from the forced equal write, a once more
  // from the call without an argument, then b.
  value.ForceNotify(this->a);
  value.ForceNotify();
  value.ForceNotify(this->b);
  EXPECT_EQ(this->seen, (std::vector<TypeParam>{this->a, this->a, this->a, this->b}));
  EXPECT_EQ(value.Value(), this->b);
}

TYPED_TEST(ReactiveValueTypes, EverySubscriberStartsFromTheValueAtItsSubscription) {
  ReactiveValue<TypeParam> value(this->a);
  std::vector<TypeParam> late;
  value.Subscribe(this->Record());
  value = this->b;
  // The late subscriber gets b but no history, and its arrival must not send b to the first
  // subscriber a second time.
  value.Subscribe([&](const TypeParam& v) { late.push_back(v); });
  EXPECT_EQ(late, (std::vector<TypeParam>{this->b}));
  EXPECT_EQ(this->seen, (std::vector<TypeParam>{this->a, this->b}));
}

TEST(ReactiveValueTest, RepeatedNanWritesAreSilentAndSignedZerosAreEqual) {
  ReactiveValue<float> value(0.f);
  int calls = 0;
  value.Subscribe([&] { ++calls; });
  // The call on subscribing has already made the count 1. Negative zero equals 0.f, so this write
  // leaves it there.
  value = -0.f;
  EXPECT_EQ(calls, 1);
  // NaN is unequal to itself, so a plain == check would report both writes and give 3. The first
  // takes the count to 2 and the second must be silent.
  value = std::numeric_limits<float>::quiet_NaN();
  value = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(calls, 2);
  value = 1.f;
  EXPECT_EQ(calls, 3);
}

TEST(ReactiveValueTest, DestroyingTheValueEndsItsSubscriptionsAndKeptObservablesStayHarmless) {
  auto value = std::make_unique<ReactiveValue<int>>(1);
  Observable<int> kept = *value;
  std::vector<int> seen;
  Subscription s = value->Subscribe([&](int v) { seen.push_back(v); });
  value.reset();
  EXPECT_TRUE(s.IsDisposed());
  // Subscribing through an observable whose value is gone delivers nothing and returns an ended
  // subscription, so seen still holds just the 1 from before.
  Subscription late = kept.Subscribe([&](int v) { seen.push_back(v); });
  EXPECT_TRUE(late.IsDisposed());
  EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(ReactiveValueTest, ObservableCopyBehavesLikeTheValue) {
  ReactiveValue<int> value(4);
  Observable<int> stream = value.AsObservable();
  std::vector<int> seen;
  stream.Subscribe([&](int v) { seen.push_back(v); });
  value = 5;
  EXPECT_EQ(seen, (std::vector<int>{4, 5}));
  EXPECT_TRUE(value.HasSubscribers());
}

}  // namespace
}  // namespace tr::rx
