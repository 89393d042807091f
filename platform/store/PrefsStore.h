#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/store/PrefsValue.h"

namespace tr {

class PrefsFile;

// The persisted key-value store: one value per text key, each an int (32-bit signed), a float
// (32-bit) or a string. Keys are case-sensitive.
//
// Reads are served from memory (the whole file is loaded at Open). Writes change memory at once and
// are coalesced per key; EndFrame hands them to a writer thread owned by the store, which commits
// each hand-over in one transaction (WAL, synced), so the caller never waits for the disk.
// A committed write survives a crash and a power cut.
//
// The public API is for the main thread only. Without an open file (Open not called or failed)
// values live in memory for the session and nothing is persisted.
class PrefsStore {
 public:
  static constexpr const char* FILE_NAME = "prefs.sqlite3";

  struct Options {
    // How long a commit waits for a lock held by another process before it fails (and is retried).
    std::chrono::milliseconds busyTimeout{5000};
  };

  PrefsStore();
  ~PrefsStore();  // Close()

  // The store the game reads and writes: the one the app opened, else an in-memory store that
  // lives for the process (tests, or a run whose data directory could not be opened).
  static PrefsStore& Main();
  static void SetMain(PrefsStore* store);
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Opens or creates the store file (its directory must exist; see DataDirectory) and loads it.
  // A file that is not a usable store is renamed to <file>.corrupt-<unix time> (with its -wal and
  // -shm) and a fresh store is made; rows whose value does not match their kind are skipped and
  // left in the file until the key is written again. Both are listed in the warnings. Opening an
  // open store closes it first.
  PrefsOpenResult Open(const std::filesystem::path& file, Options options);
  PrefsOpenResult Open(const std::filesystem::path& file) { return Open(file, Options{}); }
  // Flushes and closes; returns false when some writes could not be committed (see LastWriteError).
  bool Close();
  bool IsOpen() const { return file != nullptr; }

  // A key that is absent, or holds a value of another type, reads as the default.
  int GetInt(std::string_view key, int def) const;
  float GetFloat(std::string_view key, float def) const;
  std::string GetString(std::string_view key, std::string_view def) const;
  bool HasKey(std::string_view key) const;
  // Every key that reads as present, with its value (in no particular order).
  const PrefsMap& Values() const { return values; }

  // Writing the value a key already holds does nothing.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  // Every key reads as absent afterwards; bad rows skipped at Open stay in the file.
  void DeleteAll();

  // Hands the writes made since the last call to the writer; call once at the end of every frame.
  // Returns the number of batches handed over so far: the writes of this frame are committed once
  // CommittedBatches() reaches it.
  std::uint64_t EndFrame();
  // Hands over what is pending and blocks until the writer has tried to commit everything handed
  // over. Returns true when all of it is committed; false when a commit failed (the writes are kept
  // and retried) or no file is open.
  bool Flush();

  // Safe to call from any thread.
  std::uint64_t CommittedBatches() const { return committedBatches.load(std::memory_order_acquire); }
  // Rows written or deleted by committed transactions (a key written many times in a batch counts once).
  std::uint64_t CommittedRowWrites() const { return committedRowWrites.load(std::memory_order_acquire); }
  // The error of the last failed commit; empty once a later commit succeeded. While it is not
  // empty, writes are held in memory and retried on the next hand-over, on Flush, or after a second.
  std::string LastWriteError() const;

  const std::filesystem::path& Path() const { return path; }

 private:
  void Write(std::string_view key, PrefsValue&& value);
  void WriterLoop();

  // Main thread only.
  PrefsMap values;
  PrefsBatch pending;
  std::uint64_t handedOver = 0;
  std::filesystem::path path;
  std::unique_ptr<PrefsFile> file;  // used by the writer thread while it runs
  int lockFd = -1;                  // flock held on <file>.lock while open
  std::thread writer;

  // Shared with the writer, guarded by mutex.
  mutable std::mutex mutex;
  std::condition_variable wakeWriter;
  std::condition_variable writerDone;
  PrefsBatch queued;             // handed over, not yet committed (includes a failed batch)
  std::uint64_t queuedUpTo = 0;  // the hand-over number of the newest batch in queued
  bool newWork = false;
  bool stopping = false;
  std::uint64_t flushRequests = 0;
  std::uint64_t flushesAnswered = 0;
  std::string lastWriteError;

  std::atomic<std::uint64_t> committedBatches{0};
  std::atomic<std::uint64_t> committedRowWrites{0};
};

}  // namespace tr
