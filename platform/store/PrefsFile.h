#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/PrefsValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tr {

// The SQLite side of the preference store: one table, prefs(key, kind, value).
// Opening validates the file and loads it; a file that cannot serve as a store is moved aside, never
// overwritten. After Open the object may be handed to another thread, but is used by one at a time.
class PrefsFile {
 public:
  static constexpr const char* TABLE_SQL =
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, "
      "kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value)";

  // Opens or creates the store at path and fills values with every valid row. Returns nullptr when
  // the file could not be opened (result.error says why); result.warnings lists what was repaired.
  static std::unique_ptr<PrefsFile> Open(const std::filesystem::path& path,
                                         std::chrono::milliseconds busyTimeout, PrefsMap& values,
                                         PrefsOpenResult& result);

  ~PrefsFile();
  PrefsFile(const PrefsFile&) = delete;
  PrefsFile& operator=(const PrefsFile&) = delete;

  // Writes the batch in one transaction. Returns an empty string when committed, else the error
  // (the transaction is rolled back, so nothing of the batch is on disk). rowsWritten counts the
  // rows written or deleted by a successful commit.
  std::string Commit(const PrefsBatch& batch, std::uint64_t& rowsWritten);

 private:
  PrefsFile() = default;

  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
};

}  // namespace tr
