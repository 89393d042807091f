#pragma once
// Environment variables set for the length of a scope and put back as they were after, so that a
// test leaves the process's environment as it found it.
#include <stdlib.h>

#include <optional>
#include <string>

namespace tr::test {

class ScopedEnv {
 public:
  // Keeps the variable as it is now, restoring it at the end of the scope.
  explicit ScopedEnv(const char* name) : name(name) {
    if (const char* old = getenv(name)) saved = old;
  }
  // Sets it (nullptr unsets it) for the scope.
  ScopedEnv(const char* name, const char* value) : ScopedEnv(name) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const char* name, const std::optional<std::string>& value)
      : ScopedEnv(name, value ? value->c_str() : nullptr) {}
  ~ScopedEnv() {
    if (saved)
      setenv(name, saved->c_str(), 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name;
  std::optional<std::string> saved;
};

// The locale variables the desktop states the player's language with (nullptr unsets one).
class ScopedLocale {
 public:
  ScopedLocale(const char* all, const char* messages, const char* lang)
      : all("LC_ALL", all), messages("LC_MESSAGES", messages), lang("LANG", lang) {}

 private:
  ScopedEnv all, messages, lang;
};

}  // namespace tr::test
