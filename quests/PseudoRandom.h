#pragma once
#include <cassert>
#include <cstddef>
#include <vector>

#include "platform/core/Random.h"

namespace tenring {

// Picks indices 0 to n - 1 so that the index just picked never comes up on the next pick, and
// indices left out for a while grow more likely: a pick hands its weight out to the others.
class PseudoRandom {
 public:
  std::vector<float> p;  // the weight of each index; they add up to pSum
  float pSum = 0.f;      // the range of the draw, the number of indices

  // A picker needs at least one index; an empty one is a programming error and picks from one.
  explicit PseudoRandom(int arrayLength) {
    assert(arrayLength > 0 && "PseudoRandom needs at least one index");
    const int length = arrayLength > 0 ? arrayLength : 1;
    p.assign(static_cast<std::size_t>(length), 1.f);
    pSum = static_cast<float>(length);
  }

  // Draws an index and hands its weight out to the others.
  int Next() {
    const int result = Pick(tr::Random::Range(0.f, pSum));
    Rebalance(result);
    return result;
  }

  // Moves the weight of lastResult to the other indices, in equal shares; lastResult cannot come
  // up on the next pick.
  void Rebalance(int lastResult) {
    const int length = static_cast<int>(p.size());
    assert(lastResult >= 0 && lastResult < length);
    if (lastResult < 0 || lastResult >= length) return;
    last = lastResult;
    // A single index has nowhere to hand its weight to, and must stay drawable.
    if (length == 1) return;
    const float share = p[static_cast<std::size_t>(lastResult)] / static_cast<float>(length - 1);
    for (int i = 0; i < length; ++i) {
      float& weight = p[static_cast<std::size_t>(i)];
      weight = i == lastResult ? 0.f : weight + share;
    }
  }

 private:
  // The first index whose running sum passes r. The sum is kept in double, and the index picked
  // last is skipped even at the far end: float sums drift below pSum, and a draw of exactly pSum
  // passes every sum, so a plain "else the last index" could repeat it.
  int Pick(float r) const {
    const int length = static_cast<int>(p.size());
    if (length == 1) return 0;
    double sum = 0.0;
    int fallback = -1;
    for (int i = 0; i < length; ++i) {
      if (i == last) continue;
      sum += p[static_cast<std::size_t>(i)];
      if (r < sum) return i;
      fallback = i;
    }
    return fallback;
  }

  int last = -1;  // the index picked last, -1 before the first pick
};

}  // namespace tenring
