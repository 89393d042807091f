/*
 * Pushes short sequences through the stream operators and checks which values come out, how often
 * completion is reported and whether the subscription lets go of its source. The table cases share
 * one body: it builds a chain on a fresh subject, pushes the input, checks the result, then
 * completes the subject. The separate tests cover what that body can't express, such as a source
 * that has a current value, a source that has already completed, and two subscriptions made from
 * one chain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/rx/ReactiveValue.h"
#include "platform/rx/Subject.h"

namespace tr::rx {
namespace {

struct OperatorCase {
  std::string name;
  std::function<Observable<int>(const Observable<int>&)> build;
  std::vector<int> input;
  std::vector<int> expected;
  bool completesEarly;  // before the subject completes
};

class Operators : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(Operators, TransformAndCompleteAsDocumented) {
  const OperatorCase& c = GetParam();
  Subject<int> subject;
  std::vector<int> seen;
  int completions = 0;
  Subscription s = c.build(subject).Subscribe([&](int v) { seen.push_back(v); }, [&] { ++completions; });
  for (int v : c.input) subject.OnNext(v);
  EXPECT_EQ(seen, c.expected);
  // A chain that cuts itself off has to report its end while the source is still running: Take(2)
  // over 1, 2, 3 gives 1 here, while Where gives 0.
  EXPECT_EQ(completions, c.completesEarly ? 1 : 0);
  EXPECT_EQ(s.IsDisposed(), c.completesEarly);
  EXPECT_EQ(subject.HasObservers(), !c.completesEarly) << "an ended subscription lets go of its source";
  // For the chains that are still open this is the completion that travels down and ends them. For
  // those already ended it must be ignored, or the count would reach 2.
  subject.OnCompleted();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(s.IsDisposed());
}

const OperatorCase OPERATOR_CASES[] = {
    {"Where", [](auto& o) { return o.Where([](int v) { return v % 2 == 0; }); }, {1, 2, 3, 4}, {2, 4}, false},
    {"Select", [](auto& o) { return o.Select([](int v) { return v * 10; }); }, {1, 2}, {10, 20}, false},
    {"SelectToOtherType",
     [](auto& o) {
       // The chain passes through an observable of strings and back to int: 50 becomes "50" and
       // then its length, 2.
       return o.Select([](int v) { return std::to_string(v); }).Select([](const std::string& s) {
         return int(s.size());
       });
     },
     {5, 50},
     {1, 2},
     false},
    {"Take", [](auto& o) { return o.Take(2); }, {1, 2, 3}, {1, 2}, true},
    {"TakeZero", [](auto& o) { return o.Take(0); }, {1}, {}, true},
    {"TakeMoreThanArrive", [](auto& o) { return o.Take(5); }, {1, 2}, {1, 2}, false},
    {"Skip", [](auto& o) { return o.Skip(2); }, {1, 2, 3, 4}, {3, 4}, false},
    {"TakeWhile",
     [](auto& o) { return o.TakeWhile([](int v) { return v < 3; }); },
     {1, 2, 3, 1},
     {1, 2},
     true},
    {"StartWith", [](auto& o) { return o.StartWith(100); }, {1, 2}, {100, 1, 2}, false},
    {"StartWithThenTake", [](auto& o) { return o.StartWith(7).Take(1); }, {1}, {7}, true},
    {"DistinctUntilChanged",
     [](auto& o) { return o.DistinctUntilChanged(); },
     {1, 1, 2, 2, 1},
     {1, 2, 1},
     false},
    {"SkipThenTake", [](auto& o) { return o.Skip(1).Take(2); }, {1, 2, 3, 4}, {2, 3}, true},
    {"First", [](auto& o) { return o.Where([](int v) { return v > 1; }).First(); }, {1, 2, 3}, {2}, true},
};
// GoogleTest puts these names into the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rx, Operators, ::testing::ValuesIn(OPERATOR_CASES),
                         [](const auto& info) { return info.param.name; });

TEST(OperatorTest, PairwiseOfAValuePairsEveryNotifiedChange) {
  ReactiveValue<int> coins(10);
  std::vector<Pair<int>> pairs;
  // The returned subscription is discarded and pairs still arrive, so dropping the handle doesn't
  // end it. The initial 10 has no predecessor and gives no pair until 15 follows.
  coins.Pairwise().Subscribe([&](const Pair<int>& p) { pairs.push_back(p); });
  coins = 15;
  coins = 15;  // silent, so no (15, 15)
  coins = 12;
  coins.ForceNotify();
  EXPECT_EQ(pairs, (std::vector<Pair<int>>{{10, 15}, {15, 12}, {12, 12}}));
}

TEST(OperatorTest, SkipOneOfAValueDropsOnlyTheCurrentValue) {
  ReactiveValue<bool> editMode(true);
  std::vector<bool> seen;
  // The current true is delivered inside Subscribe and is what Skip(1) uses up, so both later
  // writes come through.
  editMode.Skip(1).Subscribe([&](bool v) { seen.push_back(v); });
  editMode = false;
  editMode = true;
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(OperatorTest, TakeOfACurrentValueEndsDuringSubscribe) {
  ReactiveValue<int> value(3);
  int seen = 0;
  // The value 3 arrives and ends the chain before Subscribe has returned, so the handle must come
  // back already disposed.
  Subscription s = value.First().Subscribe([&](int v) { seen = v; });
  EXPECT_EQ(seen, 3);
  EXPECT_TRUE(s.IsDisposed());
  EXPECT_FALSE(value.HasSubscribers());
}

TEST(OperatorTest, CompletedSubjectCompletesNewSubscribersAndDropsValues) {
  Subject<int> subject;
  subject.OnCompleted();
  int completions = 0, values = 0;
  // Subscribing to a finished subject reports completion straight away, and Where has to pass that
  // on.
  Subscription s =
      subject.Where([](int) { return true; }).Subscribe([&] { ++values; }, [&] { ++completions; });
  subject.OnNext(1);
  EXPECT_EQ(values, 0);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(s.IsDisposed());
}

TEST(OperatorTest, UnitSubjectAndHandlersWithoutArguments) {
  Subject<Unit> clicked;
  int clicks = 0;
  clicked.Subscribe([&] { ++clicks; });
  clicked.OnNext();
  clicked.OnNext(Unit{});
  EXPECT_EQ(clicks, 2);
}

TEST(OperatorTest, EachSubscriptionOfAChainIsIndependent) {
  Subject<int> subject;
  // The count kept by Take belongs to a subscription, not to this shared observable. The second
  // handler joins after 1 and still gets two values, 2 and 3; a shared count would have ended it
  // after 2.
  Observable<int> firstTwo = subject.Take(2);
  std::vector<int> a, b;
  firstTwo.Subscribe([&](int v) { a.push_back(v); });
  subject.OnNext(1);
  firstTwo.Subscribe([&](int v) { b.push_back(v); });
  subject.OnNext(2);
  subject.OnNext(3);
  EXPECT_EQ(a, (std::vector<int>{1, 2}));
  EXPECT_EQ(b, (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace tr::rx
