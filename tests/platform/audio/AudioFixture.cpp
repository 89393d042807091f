/*
 * Gives each TempDir its own scratch folder, named by tag, process id and a per-process counter so
 * that parallel runs do not share one, and removes it with the object.
 */
#include "tests/platform/audio/AudioFixture.h"

#include <unistd.h>

#include <fstream>

namespace tr::test {

TempDir::TempDir(const std::string& tag) {
  static int counter = 0;
  dir = std::filesystem::temp_directory_path() /
        ("tenring-audio-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
  // Process ids come round again, so a folder left by a crashed run could still hold stale files.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
}

TempDir::~TempDir() {
  // With an error_code a failed removal is reported there instead of thrown; an exception leaving
  // a destructor would end the program.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void TempDir::Write(const std::string& relative, const std::string& bytes) const {
  const auto file = dir / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace tr::test
