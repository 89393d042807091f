#include "platform/store/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace tr {
namespace {

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  // No $HOME (a service, a stripped environment): ask the user database.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr)
    return found->pw_dir;
  return {};
}

}  // namespace

fs::path DataDirectory(const std::string& overrideDir) {
  fs::path dir;
  if (!overrideDir.empty()) {
    dir = overrideDir;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
    dir = fs::path(xdg) / "tenring";
  } else if (std::string home = HomeDirectory(); !home.empty()) {
    dir = fs::path(home) / ".local" / "share" / "tenring";
  } else {
    dir = "tenring-data";  // nowhere better: next to where the game was started
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

}  // namespace tr
