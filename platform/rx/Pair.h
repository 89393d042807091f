#pragma once

namespace tr::rx {

// Two consecutive values of a stream, as Pairwise() emits them.
template <class T>
struct Pair {
  T previous;
  T current;
  bool operator==(const Pair&) const = default;
};

}  // namespace tr::rx
