#pragma once
#include <exception>
#include <stdexcept>
#include <string>

namespace tenring {

// What the error panel shows of an exception.
struct ErrorReport {
  std::string type;        // the demangled type name, "std::out_of_range"
  std::string source;      // where it was thrown (file:line function) when known, else where caught
  std::string message;     // what()
  std::string stackTrace;  // one frame a line, demangled where the symbol is known
};

// A stack trace of the calling thread, skipping the `skip` innermost frames.
std::string CaptureStackTrace(int skip = 0);

// An exception that knows where it was thrown: its place and stack are taken when it is made.
//   throw TracedError("the weapon list is empty");
class TracedError : public std::runtime_error {
 public:
  // The defaults take the thrower's place (clang 14 cannot build libstdc++'s std::source_location;
  // these builtins, which it is made of, work in GCC and clang alike).
  explicit TracedError(const std::string& message, const char* file = __builtin_FILE(),
                       int line = __builtin_LINE(), const char* function = __builtin_FUNCTION());
  const std::string& where() const { return place; }
  const std::string& trace() const { return stack; }

 private:
  std::string place;
  std::string stack;
};

// Describes the exception `error` holds; exceptions of no std::exception type still get their type
// name. For an exception that did not record its origin, the source and trace are those of the
// catch site (`caughtTrace`).
ErrorReport Describe(const std::exception_ptr& error, const std::string& caughtTrace);

}  // namespace tenring
