/*
 * Exercises what PrefsStore::Open does with a path or file that is not in good order. The tests
 * write or damage the file directly, open a store on it, then compare the result and its warnings,
 * the files left in the directory and the rows seen by a separate SQLite connection. An unusable
 * file must be moved aside whole and replaced by a fresh store, a path that cannot be opened is an
 * error, and single bad rows are skipped but stay in the file.
 */
#include "platform/store/PrefsFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "platform/store/PrefsStore.h"
#include "tests/platform/store/StoreTestFiles.h"

namespace tr {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::Rows;
using test::Sql;
using test::TempDir;
using test::WriteBytes;

// The files a store was moved aside to: prefs.sqlite3.corrupt-<UTC time>[-n], without side files.
std::vector<fs::path> MovedAside(const TempDir& dir) {
  // regex_match has to cover the whole name, so "prefs.sqlite3.corrupt-20250102T030405Z-1" counts,
  // while the same name ending in "-wal" does not: only digits may follow the last dash.
  static const std::regex name(R"(prefs\.sqlite3\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
  // directory_iterator gives entries in no particular order.
  std::sort(found.begin(), found.end());
  return found;
}

// Leaves a closed store at the path, so that a test can then change the file from outside. A
// failed ASSERT returns from this helper only; the calling test goes on.
void MakeStore(const fs::path& file, const std::function<void(PrefsStore&)>& fill) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file).ok);
  fill(store);
  ASSERT_TRUE(store.Close());
}

// One way to end up with a file that exists but is not a usable store. The name becomes part of
// the test's name, so gtest allows only letters, digits and underscores in it.
struct UnusableCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
};

class UnusableFile : public testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableFile, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
  TempDir dir;
  GetParam().make(dir.Store());
  fs::path wal = fs::path(dir.Store()) += "-wal";
  // The bytes have to be read before Open, which moves the file away and starts another one at the
  // same path.
  const std::string bytes = ReadBytes(dir.Store());
  const bool hadWal = fs::exists(wal);
  const std::string walBytes = hadWal ? ReadBytes(wal) : "";
  ASSERT_FALSE(bytes.empty());

  // Kept outside the block because the store has to be closed before the file is opened again, and
  // the warning is compared with the moved file's name after that.
  std::string warning;
  {
    PrefsStore store;
    PrefsOpenResult result = store.Open(dir.Store());
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.warnings.size(), 1u) << test::Joined(result.warnings);
    warning = result.warnings[0];
    // Nothing is salvaged from the old file, not even from the case whose text is full of
    // "SoundEnabled=1".
    EXPECT_FALSE(store.HasKey("SoundEnabled"));
    store.SetInt("SoundEnabled", 0);
    ASSERT_TRUE(store.Close());
  }

  std::vector<fs::path> moved = MovedAside(dir);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_NE(warning.find("moved it to " + moved[0].string()), std::string::npos) << warning;
  EXPECT_EQ(ReadBytes(moved[0]), bytes);
  // The log must travel with its database under the matching name, the new file name plus "-wal";
  // left behind, it would sit next to the fresh store.
  if (hadWal) {
    EXPECT_EQ(ReadBytes(fs::path(moved[0]) += "-wal"), walBytes);
  }

  // The second open shows that the replacement is a sound store itself: no warnings this time, and
  // the 0 can only come from the file because the default asked for is 1.
  PrefsStore reopened;
  PrefsOpenResult again = reopened.Open(dir.Store());
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_TRUE(again.warnings.empty()) << test::Joined(again.warnings);
  EXPECT_EQ(reopened.GetInt("SoundEnabled", 1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    PrefsFile, UnusableFile,
    testing::Values(
        UnusableCase{"NotADatabase",
                     [](const fs::path& file) {
                       // Each line is 35 bytes, so the loop stops after 172 lines at 6020 bytes.
                       std::string text;
                       while (text.size() < 6000) text += "SoundEnabled=1 this is not a store\n";
                       WriteBytes(file, text);
                       // Gives this case a side file, so the hadWal checks in the test have
                       // something to compare.
                       WriteBytes(fs::path(file) += "-wal", "a log that belongs to it");
                     }},
        UnusableCase{"ForeignTableShape",
                     [](const fs::path& file) {
                       // A valid SQLite database whose prefs table has other columns than the key,
                       // kind and value that the store uses.
                       Sql(file,
                           "CREATE TABLE prefs(name, setting INTEGER); INSERT INTO prefs VALUES('x', 1);");
                     }},
        UnusableCase{"PrefsIsAView",
                     [](const fs::path& file) { Sql(file, "CREATE VIEW prefs AS SELECT 'k' AS key;"); }},
        UnusableCase{"DamagedTablePage",
                     [](const fs::path& file) {
                       // 200 values of 100 characters are 20,000 bytes of text alone, which pushes
                       // the file past the three pages asserted below.
                       MakeStore(file, [](PrefsStore& store) {
                         for (int i = 0; i < 200; ++i)
                           store.SetString("Quest_" + std::to_string(i), std::string(100, 'q'));
                       });
                       std::string bytes = ReadBytes(file);
                       // Guards the overwrite that follows: bytes 4096 to 8191 must exist. Page 1,
                       // with the file header and the schema, stays intact, so the damage shows
                       // only once the table itself is read.
                       ASSERT_GT(bytes.size(), 3 * 4096u);
                       // Page 2 is the root of the prefs table.
                       for (std::size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = '\x5a';
                       WriteBytes(file, bytes);
                     }}),
    [](const testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

TEST(PrefsFile, SecondCorruptionInTheSameSecondDoesNotOverwriteTheFirst) {
  TempDir dir;
  // The second round writes its bad bytes over the fresh store that the first round left. If both
  // moves fall within one second, the time in the name is the same and only the "-n" suffix keeps
  // the files apart.
  for (const char* content : {"first bad file", "second bad file"}) {
    WriteBytes(dir.Store(), std::string(content) + std::string(5000, '!'));
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.Store()).ok);
  }
  std::vector<fs::path> moved = MovedAside(dir);
  ASSERT_EQ(moved.size(), 2u);
  // Six characters are enough to tell the files apart: "first " with its space, and "second".
  // Sorting makes the check independent of which one got the suffix.
  std::vector<std::string> contents = {ReadBytes(moved[0]).substr(0, 6), ReadBytes(moved[1]).substr(0, 6)};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second"}));
}

// Only a file that is not a store is moved; a path that cannot be opened is an error, and touches nothing.
TEST(PrefsFile, OpenErrorsAreReportedAndMoveNothing) {
  TempDir dir;
  struct Case {
    const char* name;
    fs::path file;
  };
  fs::create_directory(dir.Path() / "aDirectory");
  for (const Case& c : {Case{"missing directory", dir.Path() / "missing" / PrefsStore::FILE_NAME},
                        Case{"path is a directory", dir.Path() / "aDirectory"}}) {
    SCOPED_TRACE(c.name);
    PrefsStore store;
    PrefsOpenResult result = store.Open(c.file);
    EXPECT_FALSE(result.ok);
    // The message must name the directory concerned: the missing one in the first case, the temp
    // dir in the second.
    EXPECT_NE(result.error.find(c.file.parent_path().string()), std::string::npos) << result.error;
    EXPECT_FALSE(store.IsOpen());
  }
  EXPECT_TRUE(fs::is_directory(dir.Path() / "aDirectory"));
  EXPECT_TRUE(MovedAside(dir).empty());
}

TEST(PrefsFile, RowsThatDoNotMatchTheirKindAreSkippedAndKept) {
  TempDir dir;
  // Lets the store create the table with its own schema, and adds one good row that must survive
  // among the bad ones.
  MakeStore(dir.Store(), [](PrefsStore& store) { store.SetInt("good", 7); });
  Sql(dir.Store(),
      "PRAGMA ignore_check_constraints = ON;"
      "INSERT INTO prefs VALUES('realInInt', 'int', 1.5);"
      "INSERT INTO prefs VALUES('wideInt', 'int', 5000000000);"
      "INSERT INTO prefs VALUES('textInFloat', 'float', '1.5');"
      "INSERT INTO prefs VALUES('hugeFloat', 'float', 1e300);"
      "INSERT INTO prefs VALUES('intInString', 'string', 42);"
      "INSERT INTO prefs VALUES('blobInString', 'string', x'00ff');"
      "INSERT INTO prefs VALUES('unknownKind', 'bool', 1);"
      "INSERT INTO prefs VALUES(NULL, 'int', 1);");
  const std::vector<std::string> bad = {"realInInt",   "wideInt",      "textInFloat", "hugeFloat",
                                        "intInString", "blobInString", "unknownKind"};
  {
    PrefsStore store;
    PrefsOpenResult result = store.Open(dir.Store());
    ASSERT_TRUE(result.ok) << result.error;
    // One warning for each of the seven named rows, plus one for the row whose key is NULL and
    // which therefore cannot be looked up by name: eight in all.
    EXPECT_EQ(result.warnings.size(), bad.size() + 1) << test::Joined(result.warnings);
    std::string all = test::Joined(result.warnings);
    for (const auto& key : bad) {
      EXPECT_NE(all.find("'" + key + "'"), std::string::npos) << key;
      EXPECT_FALSE(store.HasKey(key)) << key;
    }
    EXPECT_EQ(store.GetInt("good", 0), 7);
    EXPECT_EQ(store.GetFloat("hugeFloat", 2.0f), 2.0f);

    store.SetInt("realInInt", 3);  // a new write of the key replaces the bad row
    store.DeleteKey("wideInt");    // reads as absent, so there is nothing to delete
    store.DeleteAll();             // deletes what the store holds, not the bad rows
    store.SetInt("realInInt", 4);
    ASSERT_TRUE(store.Close());
  }
  // "good" is gone because DeleteAll removed it, and "realInInt" holds the 4 written afterwards.
  // quote() keeps the storage types visible: the text '1.5' has quotes, a number has none, and a
  // blob reads X'00FF'.
  EXPECT_EQ(
      Rows(dir.Store(), "SELECT quote(key), kind, quote(value) FROM prefs ORDER BY key"),
      (std::vector<std::string>{"NULL|int|1", "'blobInString'|string|X'00FF'", "'hugeFloat'|float|1.0e+300",
                                "'intInString'|string|42", "'realInInt'|int|4", "'textInFloat'|float|'1.5'",
                                "'unknownKind'|bool|1", "'wideInt'|int|5000000000"}));
}

}  // namespace
}  // namespace tr
