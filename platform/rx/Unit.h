#pragma once

namespace tr::rx {

// The value of a stream that only says "it happened".
struct Unit {
  friend bool operator==(Unit, Unit) { return true; }
};

}  // namespace tr::rx
