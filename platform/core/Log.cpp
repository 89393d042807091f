/*
 * Passes each log line to standard error and to the registered sinks, with one mutex guarding the
 * state that all the static functions share. Write copies the sink list under the lock and calls
 * the sinks after releasing it. LogCapture is built on top: it registers a sink that stores the
 * lines and removes it when destroyed.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace tr {
namespace {
struct LogState {
  std::mutex mutex;
  bool enabled = true;
  bool toStderr = true;
  int nextId = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
};
// Built on first use, so logging also works while other files' static objects are being
// initialised.
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

const char* Log::Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    case LogLevel::Detail:
      return "detail: ";
    default:
      return "";
  }
}

void Log::Write(LogLevel level, std::string_view line) {
  auto& s = State();
  std::vector<std::pair<int, Sink>> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (!s.enabled) return;
    if (s.toStderr && level != LogLevel::Detail)
      std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    // A sink added or removed by a running sink changes the next Write, not this loop.
    sinks = s.sinks;
  }
  // Sinks run outside the lock so that a sink may log or remove itself.
  for (auto& [id, sink] : sinks) sink(level, line);
}

bool Log::Enabled() {
  std::lock_guard lock(State().mutex);
  return State().enabled;
}

void Log::SetEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().enabled = enabled;
}

void Log::SetStderr(bool on) {
  std::lock_guard lock(State().mutex);
  State().toStderr = on;
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids start at 1 and are not reused, so 0 can stand for no sink.
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture() {
  sinkId = Log::AddSink([this](LogLevel level, std::string_view text) {
    lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId);
}

bool LogCapture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

// Counts matching lines, not occurrences: a line that holds the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (const auto& line : lines)
    if (line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace tr
