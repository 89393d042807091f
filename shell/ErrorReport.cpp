/*
 * Builds readable error reports by turning stack addresses and mangled type names into text.
 * TracedError records its place and stack when it is constructed, and Describe later reads them
 * back from the exception, using the catcher's trace for other types.
 */
#include "shell/ErrorReport.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tenring {
namespace {

std::string Demangle(const char* name) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence free. On failure the name is returned
  // as it came.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// "binary(_ZN3foo3barEv+0x1c) [0x...]" -> "foo::bar() +0x1c (binary)"
std::string Frame(const std::string& symbol) {
  const auto open = symbol.find('('), plus = symbol.find('+', open), close = symbol.find(')', open);
  // A symbol without a function name, such as "binary(+0x1c)", is returned unchanged.
  if (open == std::string::npos || close == std::string::npos || plus == std::string::npos || plus > close ||
      plus == open + 1)
    return symbol;
  const std::string mangled = symbol.substr(open + 1, plus - open - 1);
  return Demangle(mangled.c_str()) + " " + symbol.substr(plus, close - plus) + " (" + symbol.substr(0, open) +
         ")";
}

}  // namespace

std::string CaptureStackTrace(int skip) {
  constexpr int MAX_FRAMES = 48;
  void* frames[MAX_FRAMES];
  const int n = backtrace(frames, MAX_FRAMES);
  // The array and its strings are one malloc block, so a single free releases both. If it is null,
  // each frame is written as "?".
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
  std::string out;
  for (int i = skip + 1; i < n; ++i) {  // + 1: this function's own frame
    out += symbols ? Frame(symbols.get()[i]) : std::string("?");
    out += '\n';
  }
  return out;
}

TracedError::TracedError(const std::string& message, const char* file, int line, const char* function)
    : std::runtime_error(message),
      place(std::string(file) + ":" + std::to_string(line) + " " + function),
      stack(CaptureStackTrace(1)) {}

ErrorReport Describe(const std::exception_ptr& error, const std::string& caughtTrace) {
  ErrorReport report;
  report.source = "unknown (caught in the guarded action)";
  report.stackTrace = caughtTrace;
  if (!error) return report;
  try {
    // TracedError must be caught before its base std::exception, or the place and trace it carries
    // would be lost.
    std::rethrow_exception(error);
  } catch (const TracedError& e) {
    report.message = e.what();
    report.source = e.where();
    report.stackTrace = e.trace();
  } catch (const std::exception& e) {
    report.message = e.what();
  } catch (...) {
    report.message = "(an exception of no standard type)";
  }
  // The dynamic type, whatever was thrown: a std::out_of_range reads as such, not as std::exception.
  try {
    // The type can be asked for only while an exception is being handled, so the error is thrown a
    // second time.
    std::rethrow_exception(error);
  } catch (...) {
    if (const std::type_info* type = abi::__cxa_current_exception_type())
      report.type = Demangle(type->name());
  }
  return report;
}

}  // namespace tenring
