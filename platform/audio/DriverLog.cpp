/*
 * Two routes lead to LogDetail. ALSA errors arrive one at a time through a handler that formats
 * each as it happens; the capture points descriptor 2 at a memory file for its lifetime and logs
 * the contents line by line when it is destroyed. The swap acts on the whole process, so whatever
 * else prints to standard error meanwhile is logged too. A captured value of -1 tells the
 * destructor that nothing was redirected.
 */
#include "platform/audio/DriverLog.h"

#include <alsa/asoundlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace tr {
namespace {

void AlsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  std::string message = std::string("alsa: ") + text;
  if (err) message += std::string(": ") + snd_strerror(err);
  message += std::string(" (") + (file ? file : "?") + ":" + std::to_string(line) + " " +
             (function ? function : "") + ")";
  LogDetail(message);
}

}  // namespace

void RouteDriverLogs() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(&AlsaError); });
}

DriverLogCapture::DriverLogCapture() {
  const char* own = std::getenv("ALSOFT_LOGFILE");
  if (own && *own) return;
  // A file in memory, not a pipe: nothing blocks however much is written before it is read.
  captured = memfd_create("tenring-driver-log", MFD_CLOEXEC);
  if (captured < 0) return;
  // Text still buffered in stdio belongs to the old target, so it is pushed out before the
  // descriptor changes.
  std::fflush(stderr);
  savedStderr = dup(STDERR_FILENO);
  if (savedStderr < 0 || dup2(captured, STDERR_FILENO) < 0) {
    if (savedStderr >= 0) close(savedStderr);
    close(captured);
    savedStderr = captured = -1;
  }
}

DriverLogCapture::~DriverLogCapture() {
  if (captured < 0) return;
  std::fflush(stderr);
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  std::string text;
  char buffer[4096];
  // Writing left the shared file offset at the end; without the rewind the first read would return
  // nothing.
  lseek(captured, 0, SEEK_SET);
  for (ssize_t n; (n = read(captured, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(captured);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (line.starts_with("AL lib: ")) line.remove_prefix(8);
    if (!line.empty()) LogDetail("openal: " + std::string(line));
    // Steps over the newline. For "a\nb" start goes 0, 2, 4, and 4 ends the loop even though the
    // last line has no newline.
    start = end + 1;
  }
}

}  // namespace tr
