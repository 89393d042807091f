/*
 * Appends the log to a file by registering a sink with Log. The constructor prepares the folder,
 * moves an oversized file aside, opens the file and writes a header line; the sink is added last,
 * so a failure on the way leaves none registered. The destructor goes in reverse, removing the
 * sink before closing the file it writes to.
 */
#include "platform/core/LogFile.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/core/Log.h"

namespace tr {
namespace fs = std::filesystem;

fs::path LogFile::DefaultPath() {
  // The XDG base directory rules: a relative value is invalid and is ignored.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && fs::path(state).is_absolute())
    return fs::path(state) / "tenring" / "tenring.log";
  if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
    return fs::path(home) / ".local" / "state" / "tenring" / "tenring.log";
  return {};
}

LogFile::LogFile(const fs::path& path, std::string& error) : filePath(path) {
  if (path.empty()) {
    error = "no folder for the log file (neither XDG_STATE_HOME nor HOME is set)";
    return;
  }
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    error = "cannot create " + path.parent_path().string() + ": " + ec.message();
    return;
  }
  // For a missing file file_size returns the largest uintmax_t, which passes the size test; the
  // check of ec after it prevents a pointless rename. A failed rename is ignored and the log keeps
  // appending to the large file.
  if (fs::file_size(path, ec) > MAX_BYTES && !ec) fs::rename(path, fs::path(path) += ".old", ec);
  file = std::fopen(path.c_str(), "a");
  if (!file) {
    error = "cannot write " + path.string();
    return;
  }
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char stamp[32] = "";
  std::tm utc{};
  if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", &utc);
  std::fprintf(file, "== tenring %s started %s, process %d\n", TENRING_VERSION, stamp,
               static_cast<int>(getpid()));
  std::fflush(file);
  // Log calls sinks outside its own lock, so this one needs a mutex of its own.
  sinkId = Log::AddSink([this](LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex);
    std::fprintf(file, "%s%.*s\n", Log::Prefix(level), static_cast<int>(line.size()), line.data());
    std::fflush(file);  // a crash must not lose the lines before it
  });
}

LogFile::~LogFile() {
  if (sinkId) Log::RemoveSink(sinkId);
  if (file) std::fclose(file);
}

}  // namespace tr
