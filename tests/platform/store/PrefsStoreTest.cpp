/*
 * Follows values through the whole life of a PrefsStore: a setter changes memory at once, EndFrame
 * hands the frame's changes over as a numbered batch, and Flush or Close waits until they are in
 * the file. Most checks therefore come twice, once against the open store and once after a reopen
 * or through a separate SQLite connection. The later tests cover what happens when a commit fails,
 * when no file is open, and when two stores want the same file.
 */
#include "platform/store/PrefsStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "tests/platform/store/StoreTestFiles.h"

namespace tr {
namespace {

using test::Rows;
using test::TempDir;

// These tests open only files that the store wrote itself, so a warning here means it cannot read
// back its own output.
void OpenOrFail(PrefsStore& store, const TempDir& dir) {
  PrefsOpenResult result = store.Open(dir.Store());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.warnings.empty()) << test::Joined(result.warnings);
}

// A key with the value to store under it; the type held by the variant decides which setter and
// getter are used.
struct Stored {
  std::string key;
  PrefsValue value;
};

void Write(PrefsStore& store, const Stored& s) {
  if (const auto* i = std::get_if<std::int32_t>(&s.value))
    store.SetInt(s.key, *i);
  else if (const auto* f = std::get_if<float>(&s.value))
    store.SetFloat(s.key, *f);
  else
    store.SetString(s.key, std::get<std::string>(s.value));
}

// The defaults passed to the getters (12345 and "default") are not among the stored values, so a
// getter that falls back to its default fails the comparison.
void ExpectHolds(const PrefsStore& store, const Stored& s) {
  SCOPED_TRACE("key '" + s.key + "'");
  ASSERT_TRUE(store.HasKey(s.key));
  if (const auto* i = std::get_if<std::int32_t>(&s.value)) {
    EXPECT_EQ(store.GetInt(s.key, 12345), *i);
  } else if (const auto* f = std::get_if<float>(&s.value)) {
    float read = store.GetFloat(s.key, 12345.0f);
    // NaN is unequal to itself, so it gets a check of its own. Other floats are compared by their
    // bits, because == would accept 0.0f for -0.0f although their bits are 0 and 0x80000000.
    if (std::isnan(*f))
      EXPECT_TRUE(std::isnan(read));
    else
      EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(*f)) << read << " vs " << *f;
  } else {
    EXPECT_EQ(store.GetString(s.key, "default"), std::get<std::string>(s.value));
  }
}

TEST(PrefsStore, EveryTypeRoundTripsExactlyAcrossReopen) {
  // The cases sit at the edges of each type and of the key. "a\0b" needs its explicit length of 3,
  // or the string would end at "a"; the two spellings of CaseSensitive must stay separate keys
  // with separate values.
  const std::vector<Stored> cases = {
      {"zero", std::int32_t{0}},
      {"minusOne", std::int32_t{-1}},
      {"intMin", std::numeric_limits<std::int32_t>::min()},
      {"intMax", std::numeric_limits<std::int32_t>::max()},
      {"tenth", 0.1f},
      {"minusZero", -0.0f},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"floatMax", std::numeric_limits<float>::max()},
      {"floatLowest", std::numeric_limits<float>::lowest()},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minusInfinity", -std::numeric_limits<float>::infinity()},
      {"notANumber", std::numeric_limits<float>::quiet_NaN()},
      {"empty", std::string()},
      {"texts", std::string("Прицел 准星 sight")},
      {"embeddedNul", std::string("a\0b", 3)},
      {"quote'; DROP TABLE prefs; --", std::string("keys are bound, never spliced")},
      {"", std::string("the empty key is a key too")},
      {"CaseSensitive", std::int32_t{1}},
      {"casesensitive", std::int32_t{2}},
      {"data", std::string(200000, 'Q')},
  };
  TempDir dir;
  {
    PrefsStore store;
    OpenOrFail(store, dir);
    for (const auto& s : cases) Write(store, s);
    for (const auto& s : cases) ExpectHolds(store, s);  // memory answers at once
    store.EndFrame();
    EXPECT_TRUE(store.Close());
  }
  // A new object has nothing in memory, so the values it returns have been read from the file.
  PrefsStore reopened;
  OpenOrFail(reopened, dir);
  for (const auto& s : cases) ExpectHolds(reopened, s);
}

TEST(PrefsStore, ReadingAnotherTypeGivesTheDefault) {
  TempDir dir;
  PrefsStore store;
  OpenOrFail(store, dir);
  store.SetInt("i", 1);
  store.SetFloat("f", 1.5f);
  // Text that looks like a number: GetInt must still return its default and not parse the 7.
  store.SetString("s", "7");
  // The first pass reads values just set, the second the same values loaded from the file. Each
  // pass ends with a reopen, so the store is open again for the writes after the loop.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "in memory" : "after reopen");
    EXPECT_EQ(store.GetFloat("i", -2.0f), -2.0f);
    EXPECT_EQ(store.GetString("i", "def"), "def");
    EXPECT_EQ(store.GetInt("f", -3), -3);
    EXPECT_EQ(store.GetString("f", "def"), "def");
    EXPECT_EQ(store.GetInt("s", -4), -4);
    EXPECT_EQ(store.GetFloat("s", -5.0f), -5.0f);
    EXPECT_EQ(store.GetInt("never", 9), 9);
    EXPECT_FALSE(store.HasKey("never"));
    ASSERT_TRUE(store.Close());
    OpenOrFail(store, dir);
  }
  // Writing another type replaces the value and its type.
  store.SetString("i", "now text");
  ASSERT_TRUE(store.Close());
  OpenOrFail(store, dir);
  EXPECT_EQ(store.GetInt("i", -6), -6);
  EXPECT_EQ(store.GetString("i", ""), "now text");
}

TEST(PrefsStore, HasKeyDeleteKeyAndDeleteAllSurviveReopen) {
  TempDir dir;
  PrefsStore store;
  OpenOrFail(store, dir);
  store.SetInt("SoundEnabled", 1);
  store.SetString("data", "AAEAAAD/////");
  store.SetInt("Quest_0", 3);
  // There is no EndFrame in this test: Close has to commit the pending changes itself, and the
  // next open shows whether it did.
  ASSERT_TRUE(store.Close());

  OpenOrFail(store, dir);
  EXPECT_TRUE(store.HasKey("SoundEnabled"));
  EXPECT_TRUE(store.HasKey("data"));
  EXPECT_TRUE(store.HasKey("Quest_0"));
  store.DeleteKey("data");
  EXPECT_FALSE(store.HasKey("data"));
  ASSERT_TRUE(store.Close());

  OpenOrFail(store, dir);
  EXPECT_FALSE(store.HasKey("data"));
  EXPECT_TRUE(store.HasKey("Quest_0"));
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("SoundEnabled"));
  ASSERT_TRUE(store.Close());

  OpenOrFail(store, dir);
  EXPECT_FALSE(store.HasKey("SoundEnabled"));
  EXPECT_FALSE(store.HasKey("Quest_0"));
  // Asks the file directly, since HasKey alone could not tell deleted rows from rows that were
  // merely skipped on load.
  EXPECT_TRUE(Rows(dir.Store(), "SELECT key FROM prefs").empty());
}

TEST(PrefsStore, BatchCoalescesWritesAndKeepsDeleteAllInOrder) {
  TempDir dir;
  PrefsStore store;
  OpenOrFail(store, dir);
  store.SetInt("a", 1);
  store.SetInt("b", 1);
  // Commits the starting rows, so that the differences taken from the two counters below belong to
  // the next frame alone.
  ASSERT_TRUE(store.Flush());
  std::uint64_t rowsBefore = store.CommittedRowWrites();
  std::uint64_t batchesBefore = store.CommittedBatches();

  // One frame: set, delete all, set again.
  store.SetInt("a", 5);
  // Only the final state of each key counts: "a" goes through 5, 6, deleted and 7 and is written
  // once, "c" goes through x and y and is written once, and "b" is touched only by DeleteAll.
  store.SetInt("a", 6);
  store.DeleteAll();
  store.SetInt("a", 7);
  store.SetString("c", "x");
  store.SetString("c", "y");
  std::uint64_t batch = store.EndFrame();
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.CommittedBatches(), batch);
  EXPECT_EQ(store.CommittedBatches() - batchesBefore, 1u);
  EXPECT_EQ(store.CommittedRowWrites() - rowsBefore, 3u);  // a written, b deleted, c written

  // Writing what a key already holds is not a write; a frame without writes is not a batch.
  store.SetInt("a", 7);
  EXPECT_EQ(store.EndFrame(), batch);
  ASSERT_TRUE(store.Close());

  EXPECT_EQ(Rows(dir.Store(), "SELECT key, kind, value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"a|int|7", "c|string|y"}));
}

// Another process holding the write lock makes commits fail, like a full disk would.
TEST(PrefsStore, FailedCommitKeepsTheWritesAndRetries) {
  TempDir dir;
  PrefsStore store;
  // With a timeout of zero a commit that meets the lock fails at once, so the Flush calls below do
  // not sit waiting for it.
  ASSERT_TRUE(store.Open(dir.Store(), {.busyTimeout = std::chrono::milliseconds(0)}).ok);
  store.SetInt("kept", 1);
  ASSERT_TRUE(store.Flush());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.Store().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock right here; a plain BEGIN would take none until its first
  // statement that needs one.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  store.SetInt("first", 2);
  EXPECT_FALSE(store.Flush());
  EXPECT_NE(store.LastWriteError(), "");
  // Only the batch with "kept" is in the file; the failed one must not be counted.
  EXPECT_EQ(store.CommittedBatches(), 1u);
  EXPECT_EQ(store.GetInt("first", 0), 2);  // still served from memory
  store.SetInt("second", 3);
  EXPECT_FALSE(store.Flush());            // both batches are held now
  // The numbers run on while commits fail: "kept" went out as batch 1, "first" as 2 and "second"
  // as 3.
  std::uint64_t last = store.EndFrame();  // nothing new: the number of the last hand-over
  EXPECT_EQ(last, 3u);

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // The writer retries on its own, with nothing more written.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The deadline turns a writer that does not retry into a failed check instead of a test that
  // hangs.
  while (store.CommittedBatches() < last && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(store.CommittedBatches(), last);
  // A successful commit clears the error left by the failed ones.
  EXPECT_EQ(store.LastWriteError(), "");
  ASSERT_TRUE(store.Close());

  EXPECT_EQ(Rows(dir.Store(), "SELECT key, value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"first|2", "kept|1", "second|3"}));
}

TEST(PrefsStore, WithoutAFileValuesLiveInMemoryOnly) {
  PrefsStore store;
  store.SetInt("a", 4);
  EXPECT_EQ(store.GetInt("a", 0), 4);
  // No file is open, so no batch is handed over and the number stays at 0.
  EXPECT_EQ(store.EndFrame(), 0u);
  EXPECT_FALSE(store.Flush());  // nothing can be persisted, and the caller is told
}

}  // namespace
}  // namespace tr

namespace tr {
namespace {
// A second game on the same data must not interleave one player's progress with the first's.
TEST(PrefsStore, ASecondOpenOfTheSameStoreIsRefusedUntilTheFirstCloses) {
  TempDir dir;
  PrefsStore first;
  auto opened = first.Open(dir.Store());
  ASSERT_TRUE(opened) << opened.error;
  first.SetInt("coin", 5);

  // Both stores live in one process, so the refusal has to work between two objects and not just
  // between two programs.
  PrefsStore second;
  auto refused = second.Open(dir.Store());
  EXPECT_FALSE(refused);
  // inUse lets a caller tell this refusal from other open errors without reading the text.
  EXPECT_TRUE(refused.inUse);
  EXPECT_NE(refused.error.find("already running"), std::string::npos) << refused.error;

  ASSERT_TRUE(first.Close());
  // The refused object can be used for another Open, and it sees the value that the first store
  // committed in Close.
  auto reopened = second.Open(dir.Store());
  ASSERT_TRUE(reopened) << reopened.error;
  EXPECT_EQ(second.GetInt("coin", 0), 5);
}
}  // namespace
}  // namespace tr
