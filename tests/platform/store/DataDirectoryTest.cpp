/*
 * Checks where DataDirectory puts the data: its argument comes first, then an absolute
 * XDG_DATA_HOME, then HOME, and the chosen directory must exist when the call returns. Each case
 * runs in a temp dir of its own, with both variables set before the call.
 */
#include "platform/store/DataDirectory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "tests/platform/store/StoreTestFiles.h"
#include "tests/support/ScopedEnv.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

using test::ScopedEnv;

TEST(DataDirectory, ResolvesOverrideThenXdgThenHomeAndCreatesIt) {
  struct Case {
    const char* name;
    std::string overrideDir;  // relative to the temp dir; empty for none
    std::optional<std::string> xdg;
    std::string expected;  // relative to the temp dir
  };
  const Case cases[] = {
      {"override wins", "custom/nested/dir", "/XDG", "custom/nested/dir"},
      {"XDG_DATA_HOME", "", "xdg", "xdg/tenring"},
      {"XDG_DATA_HOME unset", "", std::nullopt, "home/.local/share/tenring"},
      {"XDG_DATA_HOME empty", "", "", "home/.local/share/tenring"},
      {"XDG_DATA_HOME relative is ignored", "", "relative/xdg", "home/.local/share/tenring"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::optional<std::string> xdg = c.xdg;
    // Only the exact text "xdg" becomes an absolute path, in this round's temp dir. "relative/xdg"
    // has to stay relative for its case to mean anything, and "/XDG" is there only to lose to the
    // override.
    if (xdg && *xdg == "xdg") xdg = (dir.Path() / "xdg").string();
    ScopedEnv home("HOME", (dir.Path() / "home").string());
    ScopedEnv xdgHome("XDG_DATA_HOME", xdg);
    std::string overrideDir = c.overrideDir.empty() ? "" : (dir.Path() / c.overrideDir).string();

    fs::path got = DataDirectory(overrideDir);
    EXPECT_EQ(got, dir.Path() / c.expected);
    EXPECT_TRUE(fs::is_directory(got));
  }
}

}  // namespace
}  // namespace tr
