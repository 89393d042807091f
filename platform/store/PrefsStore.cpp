#include "platform/store/PrefsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <bit>
#include <utility>

#include "platform/store/PrefsFile.h"

namespace tr {
namespace {

// After a failed commit the writer tries again on its own this often, so a freed disk or a released
// lock is noticed even when the game writes nothing more.
constexpr std::chrono::seconds RETRY_INTERVAL{1};

// Floats compare by bits: -0 differs from 0, and a NaN equals itself.
bool SameValue(const PrefsValue& a, const PrefsValue& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

}  // namespace

PrefsStore::PrefsStore() = default;
PrefsStore::~PrefsStore() {
  Close();
}

PrefsOpenResult PrefsStore::Open(const std::filesystem::path& filePath, Options options) {
  Close();
  path = filePath;
  PrefsOpenResult result;
  // One process per store: a second game on the same data would interleave one player's progress.
  std::filesystem::path lockPath = path;
  lockPath += ".lock";
  lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd < 0 || ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = lockFd >= 0 && errno == EWOULDBLOCK;
    if (lockFd >= 0) ::close(lockFd);
    lockFd = -1;
    result.inUse = held;
    result.error = held ? "the game is already running with the data in " + path.parent_path().string()
                        : "cannot lock " + lockPath.string() + ": " + std::strerror(errno);
    return result;
  }
  file = PrefsFile::Open(path, options.busyTimeout, values, result);
  if (!file) {
    ::close(lockFd);
    lockFd = -1;
    return result;
  }

  handedOver = 0;
  queuedUpTo = 0;
  newWork = stopping = false;
  flushRequests = flushesAnswered = 0;
  lastWriteError.clear();
  committedBatches.store(0, std::memory_order_release);
  committedRowWrites.store(0, std::memory_order_release);
  writer = std::thread([this] { WriterLoop(); });
  return result;
}

bool PrefsStore::Close() {
  bool ok = true;
  if (file) {
    ok = Flush();
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wakeWriter.notify_one();
    writer.join();
    file.reset();
    queued.clear();
    if (lockFd >= 0) ::close(lockFd);
    lockFd = -1;
  }
  values.clear();
  pending.clear();
  return ok;
}

int PrefsStore::GetInt(std::string_view key, int def) const {
  auto it = values.find(key);
  if (it == values.end()) return def;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
  auto it = values.find(key);
  if (it == values.end()) return def;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
  auto it = values.find(key);
  if (it == values.end()) return std::string(def);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

bool PrefsStore::HasKey(std::string_view key) const {
  return values.find(key) != values.end();
}

void PrefsStore::SetInt(std::string_view key, int value) {
  Write(key, PrefsValue(std::int32_t{value}));
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  Write(key, PrefsValue(value));
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Write(key, PrefsValue(std::string(value)));
}

void PrefsStore::Write(std::string_view key, PrefsValue&& value) {
  auto it = values.find(key);
  if (it != values.end()) {
    if (SameValue(it->second, value)) return;
    it->second = value;
  } else {
    it = values.emplace(std::string(key), value).first;
  }
  if (!file) return;
  auto op = pending.find(key);
  if (op != pending.end())
    op->second = std::move(value);
  else
    pending.emplace(it->first, std::move(value));
}

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = values.find(key);
  // A key that reads as absent has nothing to delete; a skipped bad row stays in the file.
  if (it == values.end()) return;
  if (file) pending.insert_or_assign(it->first, std::nullopt);
  values.erase(it);
}

void PrefsStore::DeleteAll() {
  // One delete per known key, in the same coalesced batch: writes before it are replaced, writes
  // after it replace the delete, so the order within a frame holds.
  if (file)
    for (const auto& entry : values) pending.insert_or_assign(entry.first, std::nullopt);
  values.clear();
}

std::uint64_t PrefsStore::EndFrame() {
  if (!file) {
    pending.clear();
    return 0;
  }
  if (pending.empty()) return handedOver;
  {
    std::lock_guard lock(mutex);
    MergeNewerInto(queued, std::move(pending));
    queuedUpTo = ++handedOver;
    newWork = true;
  }
  pending.clear();
  wakeWriter.notify_one();
  return handedOver;
}

bool PrefsStore::Flush() {
  if (!file) return false;
  EndFrame();
  std::unique_lock lock(mutex);
  std::uint64_t ticket = ++flushRequests;
  wakeWriter.notify_one();
  writerDone.wait(lock, [&] { return flushesAnswered >= ticket; });
  return queued.empty();
}

std::string PrefsStore::LastWriteError() const {
  std::lock_guard lock(mutex);
  return lastWriteError;
}

void PrefsStore::WriterLoop() {
  std::unique_lock lock(mutex);
  auto hasWork = [&] { return stopping || newWork || flushRequests > flushesAnswered; };
  for (;;) {
    if (queued.empty())
      wakeWriter.wait(lock, hasWork);
    else
      wakeWriter.wait_for(lock, RETRY_INTERVAL, hasWork);  // a failed batch waits for its retry
    // Close flushed before stopping; what a failed flush left behind is reported there.
    if (stopping) return;

    std::uint64_t answering = flushRequests;
    newWork = false;
    if (!queued.empty()) {
      PrefsBatch batch = std::move(queued);
      queued.clear();
      std::uint64_t upTo = queuedUpTo;
      lock.unlock();
      std::uint64_t rows = 0;
      std::string error = file->Commit(batch, rows);
      lock.lock();
      if (error.empty()) {
        lastWriteError.clear();
        committedRowWrites.fetch_add(rows, std::memory_order_acq_rel);
        committedBatches.store(upTo, std::memory_order_release);
      } else {
        // Keep the batch: writes handed over meanwhile are newer and win over it.
        lastWriteError = std::move(error);
        MergeNewerInto(batch, std::move(queued));
        queued = std::move(batch);
      }
    }
    flushesAnswered = answering;
    writerDone.notify_all();
  }
}

namespace {
PrefsStore* mainStore = nullptr;
}

PrefsStore& PrefsStore::Main() {
  static PrefsStore memoryOnly;
  return mainStore ? *mainStore : memoryOnly;
}

void PrefsStore::SetMain(PrefsStore* store) {
  mainStore = store;
}

}  // namespace tr
