#pragma once

namespace tr {

// How a looping tween starts its next loop.
enum class LoopType {
  Restart,      // jump back to the start value
  Yoyo,         // play backwards to the start, then forwards again
  Incremental,  // carry on from the end: each loop adds the whole change once more
};

inline constexpr int INFINITE_LOOPS = -1;

}  // namespace tr
