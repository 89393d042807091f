#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

// Detail lines (the audio drivers' chatter, for one) go to the sinks, the log file among them, but
// never to standard error.
enum class LogLevel { Info, Warning, Error, Detail };

// The engine log: plain lines to standard error and to every registered sink (tests read them).
// Once switched off with Log::SetEnabled(false) nothing more is written for the rest of the run.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view line);
  static bool Enabled();
  static void SetEnabled(bool enabled);
  static void SetStderr(bool on);             // tests keep stderr quiet; the sinks still see every line
  static const char* Prefix(LogLevel level);  // "warning: ", "error: ", ... ("" for Info)

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

inline void LogInfo(std::string_view line) {
  Log::Write(LogLevel::Info, line);
}
inline void LogWarning(std::string_view line) {
  Log::Write(LogLevel::Warning, line);
}
inline void LogError(std::string_view line) {
  Log::Write(LogLevel::Error, line);
}
inline void LogDetail(std::string_view line) {
  Log::Write(LogLevel::Detail, line);
}

// Collects log lines for as long as it lives.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines; }
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear() { lines.clear(); }

 private:
  std::vector<Line> lines;
  int sinkId = 0;
};

}  // namespace tr
