#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

namespace tr {

// Copies every log line, Detail ones included, into a file for as long as it lives. Runs append
// to one file (several games or tests may run at once); a file grown past MAX_BYTES is moved to
// "<name>.old" at the next open, so the folder stays small.
class LogFile {
 public:
  static constexpr std::uintmax_t MAX_BYTES = 1 << 20;

  // $XDG_STATE_HOME/tenring/tenring.log, else ~/.local/state/tenring/tenring.log; empty when
  // neither variable gives an absolute folder.
  static std::filesystem::path DefaultPath();

  // Opens (creating its folders) and starts copying; on failure `error` says why and nothing is
  // copied.
  LogFile(const std::filesystem::path& path, std::string& error);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  bool open() const { return file != nullptr; }
  const std::filesystem::path& path() const { return filePath; }

 private:
  std::filesystem::path filePath;
  std::FILE* file = nullptr;
  std::mutex mutex;  // lines come from the audio driver's thread too
  int sinkId = 0;
};

}  // namespace tr
