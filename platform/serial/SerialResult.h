#pragma once
#include <cassert>
#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace tr {

// What went wrong while decoding, and where: the byte (or, for text, the character) offset at which
// the input stopped making sense.
struct SerialError {
  std::size_t offset = 0;
  std::string message;

  // "at byte 12: ..." — ready for a log line.
  std::string Describe() const { return "at byte " + std::to_string(offset) + ": " + message; }
};

// A decoded value or the reason there is none. Callers must look at Ok() before Value().
template <class T>
class SerialResult {
 public:
  SerialResult(T value) : state(std::in_place_index<0>, std::move(value)) {}
  SerialResult(SerialError error) : state(std::in_place_index<1>, std::move(error)) {}

  bool Ok() const { return state.index() == 0; }
  explicit operator bool() const { return Ok(); }

  const T& Value() const& {
    assert(Ok());
    return std::get<0>(state);
  }
  T& Value() & {
    assert(Ok());
    return std::get<0>(state);
  }
  T&& Value() && {
    assert(Ok());
    return std::get<0>(std::move(state));
  }
  const SerialError& Error() const {
    assert(!Ok());
    return std::get<1>(state);
  }

 private:
  std::variant<T, SerialError> state;
};

}  // namespace tr
