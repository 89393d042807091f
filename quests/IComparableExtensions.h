#pragma once
#include <concepts>
#include <initializer_list>
#include <ranges>

namespace tenring {

// Comparison tests on ordered values: a value between two bounds, and a value among a list.
struct IComparableExtensions {
  // Bit flags: 16 includes the lower bound, 1 the upper bound.
  enum class CompareMode : int {
    ExcludeBorders = 0,
    IncludeLeftBorder = 16,
    IncludeRightBorder = 1,
    IncludeBorders = 17,
  };

  // Whether x lies between a and b, each bound counting as the mode says.
  template <std::totally_ordered T>
  static bool InBetween(const T& x, const T& a, const T& b, CompareMode compareMode) {
    const int mode = static_cast<int>(compareMode);
    const bool aboveLower = (mode & static_cast<int>(CompareMode::IncludeLeftBorder)) ? x >= a : x > a;
    const bool belowUpper = (mode & static_cast<int>(CompareMode::IncludeRightBorder)) ? x <= b : x < b;
    return aboveLower && belowUpper;
  }

  // Whether x equals one of the elements; false for none.
  template <std::totally_ordered T, std::ranges::input_range R>
  requires std::equality_comparable_with<T, std::ranges::range_reference_t<R>>
  static bool In(const T& x, R&& elements) {
    for (auto&& element : elements)
      if (x == element) return true;
    return false;
  }
  // Its own loop: clang 14 cannot see libstdc++ 12's std::ranges::subrange as a range.
  template <std::totally_ordered T>
  static bool In(const T& x, std::initializer_list<T> elements) {
    for (const T& element : elements)
      if (x == element) return true;
    return false;
  }
};

}  // namespace tenring
