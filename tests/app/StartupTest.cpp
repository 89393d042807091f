/*
 * Tests the startup helpers: the log file's place, content and rotation, the search for the asset
 * folder, the executable's own path, and the frame cap. The log and asset tests share one fixture,
 * which gives each test its own folder and guards the environment variables that the helpers read
 * from the process. The asset tests build small fake trees and pass their paths in, so the result
 * does not depend on where the project is installed. The frame cap test runs against the real
 * clock.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AssetLookup.h"
#include "platform/core/Log.h"
#include "platform/core/LogFile.h"
#include "platform/render/Window.h"
#include "tests/support/ScopedEnv.h"

namespace tenring {
namespace {
namespace fs = std::filesystem;

// A scratch folder per test, and the environment restored afterwards.
class Scratch : public ::testing::Test {
 protected:
  // The process id and test name keep parallel runs apart. The folder is removed first because a
  // crashed run with the same id could have left files for the append and lookup tests to find.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tenring-startup-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The smallest tree the lookup accepts. The temporary stream closes at the end of its statement,
  // so the file is complete when FindAssets looks for it.
  static void MakeAssets(const fs::path& at) {
    fs::create_directories(at / "scenes");
    std::ofstream(at / "scenes" / "build.json") << R"({"scenes": []})";
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
  // Built before SetUp and destroyed after TearDown, so a test may change these freely. An
  // inherited TENRING_ASSETS would take precedence over the folders the lookup tests build.
  tr::test::ScopedEnv stateHome{"XDG_STATE_HOME"}, home{"HOME"}, assets{"TENRING_ASSETS", nullptr};
};

using LogFileTest = Scratch;

TEST_F(LogFileTest, ThePathFollowsXdgStateHomeThenHome) {
  setenv("XDG_STATE_HOME", "/state", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(tr::LogFile::DefaultPath(), fs::path("/state/tenring/tenring.log"));
  setenv("XDG_STATE_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(tr::LogFile::DefaultPath(), fs::path("/home/p/.local/state/tenring/tenring.log"));
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(tr::LogFile::DefaultPath(), fs::path("/home/p/.local/state/tenring/tenring.log"));
  unsetenv("HOME");
  EXPECT_EQ(tr::LogFile::DefaultPath(), fs::path());
}

TEST_F(LogFileTest, EveryLineDetailOnesIncludedGoesToTheFileAndRunsAppend) {
  const fs::path path = dir / "state" / "tenring" / "tenring.log";
  tr::Log::SetStderr(false);
  for (const char* run : {"first", "second"}) {
    std::string error;
    // Lives for one pass of the loop, so the file is closed and reopened between runs; an open
    // that truncated would lose the first warning.
    tr::LogFile file(path, error);
    ASSERT_TRUE(file.open()) << error;
    tr::LogWarning(std::string(run) + " warning");
    tr::LogDetail(std::string(run) + " driver chatter");
  }
  tr::LogInfo("after the file closed");
  tr::Log::SetStderr(true);
  const std::string text = Read(path);
  for (const char* line :
       {"warning: first warning", "detail: first driver chatter", "warning: second warning"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  EXPECT_EQ(text.find("after the file closed"), std::string::npos);
  EXPECT_NE(text.find("== tenring"), std::string::npos) << "each run starts with a header";
}

TEST_F(LogFileTest, AFileGrownTooLargeIsSetAsideAndAnUnwritableFolderIsReported) {
  const fs::path path = dir / "tenring.log";
  std::ofstream(path) << std::string(tr::LogFile::MAX_BYTES + 1, 'x');
  {
    std::string error;
    tr::LogFile file(path, error);
    ASSERT_TRUE(file.open()) << error;
  }
  // += changes a copy, so path still names the fresh file, whose small size shows that the
  // oversized content moved away.
  EXPECT_TRUE(fs::exists(fs::path(path) += ".old"));
  EXPECT_LT(fs::file_size(path), 1000u);

  // A plain file where a folder is needed makes creation fail even for root, which permission bits
  // would not.
  std::ofstream(dir / "plainfile") << "";
  std::string error;
  tr::LogFile blocked(dir / "plainfile" / "tenring" / "tenring.log", error);
  EXPECT_FALSE(blocked.open());
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

using AssetLookupTest = Scratch;

// However the executable is reached, it finds a folder that holds scenes/build.json.
TEST_F(AssetLookupTest, BesideTheExecutableThenTheInstalledLayoutThenTheSourceTreeThenThePrefix) {
  const fs::path source = dir / "src" / "assets", prefix = dir / "usr" / "share" / "tenring" / "assets";
  MakeAssets(source);
  MakeAssets(prefix);
  MakeAssets(dir / "tree" / "assets");
  MakeAssets(dir / "moved" / "share" / "tenring" / "assets");
  fs::create_directories(dir / "tree" / "build" / "release" / "generated-assets");
  struct Case {
    fs::path exe;
    fs::path root;
  };
  const Case cases[] = {
      {dir / "tree" / "build" / "release" / "app" / "tenring", dir / "tree" / "assets"},  // a build folder
      {dir / "moved" / "bin" / "tenring",
       dir / "moved" / "share" / "tenring" / "assets"},  // an install, moved
      {dir / "copied" / "tenring", source},              // a copied binary
  };
  // Both source and prefix exist here, so the first two rows prove that a folder found from the
  // executable's path wins, and the third that source comes before prefix. The executables are
  // never created: their paths are enough.
  for (const auto& c : cases) {
    AssetFolders found;
    std::string error;
    ASSERT_TRUE(FindAssets("", c.exe, source, prefix, {}, found, error)) << c.exe << ": " << error;
    EXPECT_EQ(found.root, c.root) << c.exe;
  }
  AssetFolders found;
  std::string error;
  ASSERT_TRUE(FindAssets("", dir / "copied" / "tenring", dir / "gone", prefix, {}, found, error));
  EXPECT_EQ(found.root, prefix) << "the source tree removed: the configured prefix";
  ASSERT_TRUE(FindAssets("", dir / "tree" / "build" / "release" / "app" / "tenring", source, prefix, {},
                         found, error));
  ASSERT_EQ(found.generated.size(), 1u);
  EXPECT_EQ(found.generated[0], dir / "tree" / "build" / "release" / "generated-assets");
}

TEST_F(AssetLookupTest, AGivenFolderIsTheOnlyOneTriedAndNoneFoundSaysWhereItLooked) {
  // A valid source tree stands by during the first two calls, so a fallback from a wrong explicit
  // folder would show up as success.
  const fs::path source = dir / "src" / "assets";
  MakeAssets(source);
  AssetFolders found;
  std::string error;
  EXPECT_FALSE(FindAssets((dir / "nowhere").string(), dir / "x" / "tenring", source, {}, {}, found, error));
  EXPECT_NE(error.find("--assets"), std::string::npos) << error;
  setenv("TENRING_ASSETS", (dir / "nowhere").c_str(), 1);
  EXPECT_FALSE(FindAssets("", dir / "x" / "tenring", source, {}, {}, found, error));
  EXPECT_NE(error.find("TENRING_ASSETS"), std::string::npos) << error;
  unsetenv("TENRING_ASSETS");
  EXPECT_FALSE(FindAssets("", dir / "x" / "tenring", dir / "gone", dir / "gone2", {}, found, error));
  EXPECT_NE(error.find("gone2"), std::string::npos) << error;
}

TEST(ExecutablePath, IsTheRealFileNotTheNameItWasStartedBy) {
  const fs::path exe = ExecutablePath("some/symlink/name");
  EXPECT_TRUE(exe.is_absolute());
  EXPECT_TRUE(fs::exists(exe));
  // Ties the test to its binary's name: renaming the build target breaks it.
  EXPECT_EQ(exe.filename(), "test_app_startup");
}

// Auto caps only once frames prove to come faster than a display could show them; a set rate
// always caps, 0 never does.
TEST(FrameCap, AutoCapsWhenTheSwapDoesNotHoldFramesBack) {
  tr::LogCapture log;
  tr::FrameCap automatic(tr::FrameCap::AUTO, 60);
  for (int i = 0; i < tr::FrameCap::WATCHED_FRAMES; ++i) automatic.Wait();  // back to back: no vsync
  EXPECT_EQ(automatic.rate(), 0) << "still watching";
  automatic.Wait();
  EXPECT_EQ(automatic.rate(), 60);
  EXPECT_TRUE(log.Contains("capping at 60"));

  EXPECT_EQ(tr::FrameCap(0, 60).rate(), 0);
  tr::FrameCap fixed(200, 60);
  EXPECT_EQ(fixed.rate(), 200);
  const auto start = std::chrono::steady_clock::now();
  // 20 frames of 5 ms make 100 ms; 90 leaves room for a first call with nothing to wait for (19 x
  // 5 = 95). There is no upper bound because a busy machine may take longer.
  for (int i = 0; i < 20; ++i) fixed.Wait();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90)) << "20 frames at 200 Hz";
}

}  // namespace
}  // namespace tenring
