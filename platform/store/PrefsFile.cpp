/*
 * Keeps preferences in a SQLite table of key, kind and value, loading them all at open and writing
 * changes in batches. PrefsFile::Open runs TryOpen, which checks the file's structure and the
 * table's shape, reads the rows and then sets up durable journalling. A file that is not a usable
 * store is renamed by MoveAside and a second attempt starts fresh, whereas errors such as a lock
 * or missing permission are reported and the file stays where it is. After a successful open,
 * Commit writes each batch in one transaction through two statements prepared once.
 */
#include "platform/store/PrefsFile.h"
#include <ctime>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace tr {
namespace {

// Past this many, bad rows are summed up in one line instead of one line each.
constexpr std::size_t MAX_ROW_WARNINGS = 10;

// Unusable lets Open move the file aside and try again; Failed makes it give up and leave the file
// in place. A wrong choice between them either displaces a good store or blocks startup on a
// damaged one.
enum class Outcome { Opened, Unusable, Failed };

struct Attempt {
  Outcome outcome = Outcome::Failed;
  std::string reason;
};

// Owns the handle until Release hands it on. SQLite usually returns a handle even when opening
// fails, and that one needs closing too; closing a null handle does nothing.
struct Connection {
  sqlite3* db = nullptr;
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { sqlite3_close(db); }
  sqlite3* Release() { return std::exchange(db, nullptr); }
};

// Finalises the statement at the end of its scope. This has to happen before the connection
// closes, because sqlite3_close refuses while statements are outstanding.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Only these codes mean the bytes on disk are not a store; anything else (locked, no permission,
// I/O error) is a reason to stop and report, not to move the user's file.
bool IsCorruption(int code) {
  // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and
  // 779 & 0xff is 11, SQLITE_CORRUPT.
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Joins the general text for the code with the connection's own message, leaving the latter out
// when it says the same. The message belongs to the latest call on the connection, so this must
// run before any further call there.
std::string ErrorText(sqlite3* db, int code) {
  std::string text = sqlite3_errstr(code);
  if (db != nullptr) {
    std::string detail = sqlite3_errmsg(db);
    if (detail != text) text += " (" + detail + ")";
  }
  return text;
}

Attempt Fail(sqlite3* db, int code, const std::string& what) {
  return {IsCorruption(code) ? Outcome::Unusable : Outcome::Failed, what + ": " + ErrorText(db, code)};
}

int Prepare(sqlite3* db, const char* sql, Statement& statement) {
  return sqlite3_prepare_v2(db, sql, -1, &statement.stmt, nullptr);
}

// The length is asked for after the text, since fetching the text may convert the value and change
// its size. Using that length keeps zero bytes inside a string; a NULL column becomes an empty
// string.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

const char* TypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real";
    case SQLITE_TEXT:
      return "a text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "null";
  }
}

// Reads one row as a value; on a mismatch returns nullopt and says why.
std::optional<PrefsValue> ReadValue(sqlite3_stmt* stmt, const std::string& kind, std::string& why) {
  int type = sqlite3_column_type(stmt, 2);
  if (kind == "int") {
    if (type == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      // Checked before narrowing, so 2147483648 is reported as a bad row instead of wrapping to a
      // negative number.
      if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        return PrefsValue(static_cast<std::int32_t>(v));
      why = "kind 'int' but the value " + std::to_string(v) + " is outside the 32-bit range";
      return std::nullopt;
    }
  } else if (kind == "float") {
    // SQLite cannot hold a NaN (it binds as NULL), so a float row with a null value is a NaN.
    if (type == SQLITE_NULL) return PrefsValue(std::numeric_limits<float>::quiet_NaN());
    // The value column has no declared type, so SQLite keeps 1.0 as a real; an integer in a float
    // row is therefore a mismatch and falls through to the message at the end.
    if (type == SQLITE_FLOAT) {
      double v = sqlite3_column_double(stmt, 2);
      // Infinities convert exactly and pass. A finite value such as 1e39 is beyond FLT_MAX, and
      // converting it to float would be undefined.
      if (std::isinf(v) || std::fabs(v) <= static_cast<double>(FLT_MAX))
        return PrefsValue(static_cast<float>(v));
      why = "kind 'float' but the value " + std::to_string(v) + " is outside the 32-bit float range";
      return std::nullopt;
    }
  } else if (kind == "string") {
    if (type == SQLITE_TEXT) return PrefsValue(ColumnText(stmt, 2));
  } else {
    why = "unknown kind '" + kind + "'";
    return std::nullopt;
  }
  // Reached when the kind is known but the stored type does not suit it, as in "kind 'int' but the
  // value is a text".
  why = "kind '" + kind + "' but the value is " + TypeName(type);
  return std::nullopt;
}

// A table of another shape was not made by this store; reading it as ours could misread values.
std::string CheckShape(sqlite3* db, int& rc) {
  // Returns an empty string when the table fits, otherwise a description of the difference. An
  // empty string also comes back when reading failed, so the caller must look at rc first.
  Statement info;
  rc = Prepare(db, "PRAGMA table_info(prefs)", info);
  if (rc != SQLITE_OK) return {};
  struct Column {
    const char* name;
    const char* type;
    bool notNull;
    int pk;
  };
  // These are the name, type, not-null and primary-key fields that table_info reports. The key is
  // expected without not-null because SQLite does not report that for a TEXT primary key unless it
  // is declared.
  const Column expected[] = {{"key", "TEXT", false, 1}, {"kind", "TEXT", true, 0}, {"value", "", false, 0}};
  std::size_t count = 0;
  std::string shape;
  bool matches = true;
  // Goes on after a mismatch so that the message can list the whole layout. Extra columns are
  // caught by the count test inside the loop, missing ones by the comparison after it.
  while ((rc = sqlite3_step(info.stmt)) == SQLITE_ROW) {
    std::string name = ColumnText(info.stmt, 1);
    std::string type = ColumnText(info.stmt, 2);
    bool notNull = sqlite3_column_int(info.stmt, 3) != 0;
    int pk = sqlite3_column_int(info.stmt, 5);
    if (!shape.empty()) shape += ", ";
    shape += name + (type.empty() ? "" : " " + type);
    if (count >= std::size(expected) || sqlite3_stricmp(name.c_str(), expected[count].name) != 0 ||
        sqlite3_stricmp(type.c_str(), expected[count].type) != 0 || notNull != expected[count].notNull ||
        pk != expected[count].pk)
      matches = false;
    ++count;
  }
  if (rc != SQLITE_DONE) return {};
  // The caller tests for SQLITE_OK, so the normal end of the rows is mapped to it.
  rc = SQLITE_OK;
  if (matches && count == std::size(expected)) return {};
  return "table prefs has the columns (" + shape + "), expected (key TEXT, kind TEXT, value)";
}

// Makes a rename or a new file's name survive a power cut, not only its contents.
void SyncDirectory(const fs::path& dir) {
  // A bare file name has an empty parent path, which here means the current directory.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the data itself is synced; this only hardens the directory entry
  ::fsync(fd);
  ::close(fd);
}

// Appends to the file name itself; the / operator would make the suffix a child of the path.
fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// Renames the store and its side files to <name>.corrupt-<UTC time> (plus a counter when that
// name is taken). Side files go first, so that a crash in between never pairs an old log with a
// fresh store.
std::string MoveAside(const fs::path& path, fs::path& movedTo) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string stem = std::string(".corrupt-") + stamp;
  const char* sides[] = {"-wal", "-shm", "-journal"};
  // A target counts as taken if it or one of its side names exists, because rename would silently
  // replace a file there. Looking at the link itself makes a dangling symbolic link count as well.
  auto taken = [&](const fs::path& target) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) return true;
    for (const char* side : sides)
      if (fs::exists(fs::symlink_status(WithSuffix(target, side), ec))) return true;
    return false;
  };
  movedTo = WithSuffix(path, stem);
  // The first choice has no counter; the following ones end in -2, -3 and so on.
  for (int n = 2; taken(movedTo); ++n) movedTo = WithSuffix(path, stem + "-" + std::to_string(n));

  for (const char* side : sides) {
    fs::path from = WithSuffix(path, side);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    // The side suffix goes after the new name, so SQLite can still match the moved log to the
    // moved store.
    fs::rename(from, WithSuffix(movedTo, side), ec);
    if (ec) return "cannot move " + from.string() + " aside: " + ec.message();
  }
  std::error_code ec;
  fs::rename(path, movedTo, ec);
  if (ec) return "cannot move " + path.string() + " aside: " + ec.message();
  SyncDirectory(path.parent_path());
  return {};
}

// Makes one attempt at opening and loading. The values and warnings passed in change just on
// success, so a failed first round leaves nothing behind for the second. On failure the connection
// may still hold a handle, which the caller must close.
Attempt TryOpen(const fs::path& path, std::chrono::milliseconds busyTimeout, Connection& connection,
                PrefsMap& values, std::vector<std::string>& warnings) {
  std::error_code ec;
  fs::path dir = path.parent_path();
  if (!dir.empty() && !fs::is_directory(dir, ec))
    return {Outcome::Failed, "directory " + dir.string() + " does not exist"};
  // Has to be asked before the open, which creates a missing file.
  bool existed = fs::exists(path, ec);

  int rc = sqlite3_open_v2(path.c_str(), &connection.db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) return Fail(connection.db, rc, "cannot open");
  sqlite3* db = connection.db;
  // From here on codes may be extended ones, which IsCorruption reduces to their primary code.
  sqlite3_extended_result_codes(db, 1);
  // Closing a bad file must leave its log as it was, so that it is moved aside intact.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));

  // The first read parses the header: a file that is not a database fails here.
  std::string tableType;
  {
    Statement master;
    // No row means there is no prefs table yet, as in a new file; tableType then stays empty and
    // loading is skipped.
    rc = Prepare(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'", master);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(master.stmt)) == SQLITE_ROW) tableType = ColumnText(master.stmt, 0);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot read");
  }
  {
    // Structure only: a row that breaks the kind CHECK is one bad row, skipped below, not a bad file.
    sqlite3_exec(db, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr);
    Statement check;
    rc = Prepare(db, "PRAGMA quick_check", check);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) return Fail(db, rc, "cannot check");
    // A sound file gives the single row "ok"; otherwise the first row already names a problem,
    // which is enough to reject the file.
    std::string verdict = ColumnText(check.stmt, 0);
    if (verdict != "ok") return {Outcome::Unusable, "damaged: " + verdict};
    sqlite3_exec(db, "PRAGMA ignore_check_constraints=OFF", nullptr, nullptr, nullptr);
  }
  // A view or an index can hold the name prefs too, and could not serve as the store.
  if (!tableType.empty() && tableType != "table")
    return {Outcome::Unusable, "prefs is a " + tableType + ", not a table"};

  // Rows are collected locally and handed over at the very end, so an error halfway through does
  // not leave the caller with part of the preferences.
  PrefsMap loaded;
  std::vector<std::string> rowWarnings;
  std::size_t badRows = 0;
  if (!tableType.empty()) {
    std::string mismatch = CheckShape(db, rc);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot read the table layout");
    if (!mismatch.empty()) return {Outcome::Unusable, mismatch};

    Statement rows;
    rc = Prepare(db, "SELECT key, kind, value FROM prefs", rows);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot read");
    while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
      std::string why;
      std::string key = ColumnText(rows.stmt, 0);
      std::optional<PrefsValue> value;
      int keyType = sqlite3_column_type(rows.stmt, 0);
      if (keyType != SQLITE_TEXT)
        why = std::string("the key is ") + TypeName(keyType);
      else
        value = ReadValue(rows.stmt, ColumnText(rows.stmt, 1), why);
      if (value) {
        loaded.insert_or_assign(std::move(key), std::move(*value));
        continue;
      }
      // Counts on past the limit for the sake of the summary: 13 bad rows give ten lines and then
      // "3 more".
      if (++badRows <= MAX_ROW_WARNINGS)
        rowWarnings.push_back("prefs row '" + key + "' in " + path.string() + " skipped: " + why +
                              "; the row stays in the file until the key is written again");
    }
    if (rc != SQLITE_DONE) return Fail(db, rc, "cannot read");
    if (badRows > MAX_ROW_WARNINGS)
      rowWarnings.push_back(std::to_string(badRows - MAX_ROW_WARNINGS) + " more prefs rows in " +
                            path.string() + " skipped for the same kind of reasons");
  }

  // WAL with a synced log on every commit: a committed write survives a crash and a power cut.
  {
    Statement mode;
    rc = Prepare(db, "PRAGMA journal_mode=WAL", mode);
    if (rc == SQLITE_OK) rc = sqlite3_step(mode.stmt);
    if (rc != SQLITE_ROW) return Fail(db, rc, "cannot set the journal mode");
    std::string journal = ColumnText(mode.stmt, 0);
    if (sqlite3_stricmp(journal.c_str(), "wal") != 0)
      rowWarnings.push_back("the file system of " + path.string() +
                            " has no WAL support; using journal mode " + journal +
                            " (writes stay durable, only slower)");
  }
  // This setting belongs to the connection, not the file, so it is made at each open.
  rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, PrefsFile::TABLE_SQL, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot set up the table");
  if (!existed) SyncDirectory(dir);

  // The file is accepted, so a normal close may again fold the log into the main file.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  values = std::move(loaded);
  for (auto& line : rowWarnings) warnings.push_back(std::move(line));
  return {Outcome::Opened, {}};
}

}  // namespace

// Returns null with result.error set on failure. Two rounds at most: the second follows a
// successful move, and if the fresh file is unusable as well, the error is reported instead of
// moving files again.
std::unique_ptr<PrefsFile> PrefsFile::Open(const fs::path& path, std::chrono::milliseconds busyTimeout,
                                           PrefsMap& values, PrefsOpenResult& result) {
  Attempt attempt;
  Connection connection;
  for (int round = 0; round < 2; ++round) {
    attempt = TryOpen(path, busyTimeout, connection, values, result.warnings);
    if (attempt.outcome != Outcome::Unusable || round == 1) break;

    sqlite3_close(connection.Release());  // the file must be closed before it is renamed
    fs::path movedTo;
    std::string moveError = MoveAside(path, movedTo);
    if (!moveError.empty()) {
      result.error = path.string() + " cannot be used as a store (" + attempt.reason + ") and " + moveError;
      return nullptr;
    }
    result.warnings.push_back(path.string() + " could not be used as a store (" + attempt.reason +
                              "); moved it to " + movedTo.string() + " and started a fresh store");
  }
  if (attempt.outcome != Outcome::Opened) {
    result.error = path.string() + ": " + attempt.reason;
    return nullptr;
  }

  std::unique_ptr<PrefsFile> file(new PrefsFile());
  // The new object owns the handle from here, so an early return closes it through the destructor.
  // The two statements are declared after file and thus destroyed first, while the connection is
  // still open.
  file->db = connection.Release();
  Statement upsert, remove;
  // One statement covers both new and changed keys, replacing kind and value together so that a
  // row cannot keep the kind of its former value.
  int rc = Prepare(file->db,
                   "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                   upsert);
  if (rc == SQLITE_OK) rc = Prepare(file->db, "DELETE FROM prefs WHERE key = ?1", remove);
  if (rc != SQLITE_OK) {
    result.error = path.string() + ": cannot prepare the writes: " + ErrorText(file->db, rc);
    // TryOpen has already filled the values; clearing them keeps a failed open from handing out
    // preferences.
    values.clear();
    return nullptr;
  }
  file->upsert = std::exchange(upsert.stmt, nullptr);
  file->remove = std::exchange(remove.stmt, nullptr);
  result.ok = true;
  return file;
}

// Both statements must go before the connection, or sqlite3_close would refuse and leave it open.
PrefsFile::~PrefsFile() {
  sqlite3_finalize(upsert);
  sqlite3_finalize(remove);
  sqlite3_close(db);
}

// Applies the batch as a whole or not at all, and returns an empty string on success or the error
// text.
std::string PrefsFile::Commit(const PrefsBatch& batch, std::uint64_t& rowsWritten) {
  // IMMEDIATE takes the write lock at once, so waiting for another writer happens here, within the
  // busy timeout, and not halfway through the batch.
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return "cannot begin a write: " + ErrorText(db, rc);

  for (const auto& [key, op] : batch) {
    // An entry without a value means that the key is to be deleted.
    sqlite3_stmt* stmt = op ? upsert : remove;
    // SQLITE_STATIC makes SQLite use the caller's memory without copying it. That holds because
    // the batch outlives the step and the bindings are cleared before the next entry.
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (op) {
      if (const auto* i = std::get_if<std::int32_t>(&*op)) {
        sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 3, *i);
      } else if (const auto* f = std::get_if<float>(&*op)) {
        sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
        if (std::isnan(*f))
          sqlite3_bind_null(stmt, 3);
        else
          sqlite3_bind_double(stmt, 3, static_cast<double>(*f));  // exact: every float is a double
      } else {
        const auto& s = std::get<std::string>(*op);
        sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    rc = sqlite3_step(stmt);
    // Resetting readies the statement for the next entry; rc keeps the result of the step, which
    // is tested afterwards.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) {
      // The text is built before the rollback, which would replace the connection's message.
      std::string error = "cannot write '" + key + "': " + ErrorText(db, rc);
      // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is then
      // on again, and another ROLLBACK would fail.
      if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return error;
    }
  }
  rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    std::string error = "cannot commit: " + ErrorText(db, rc);
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then be refused.
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
  }
  // Added after the commit, so failed batches do not count. It counts batch entries, including
  // deletions of keys that were not in the table.
  rowsWritten += batch.size();
  return {};
}

}  // namespace tr
