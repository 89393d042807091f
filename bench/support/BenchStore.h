#pragma once
// A fresh store file in a temp directory of its own, removed with it. $TENRING_BENCH_DIR, when
// set, picks the disk to measure.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/store/PrefsStore.h"

namespace tr::bench {

class BenchStore {
 public:
  BenchStore() {
    namespace fs = std::filesystem;
    const char* base = std::getenv("TENRING_BENCH_DIR");
    std::string pattern =
        ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "tenring-bench-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) dir = pattern;
    ok = store.Open(dir / PrefsStore::FILE_NAME).ok;
  }
  ~BenchStore() {
    store.Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  std::filesystem::path dir;
  PrefsStore store;
  bool ok = false;
};

}  // namespace tr::bench
