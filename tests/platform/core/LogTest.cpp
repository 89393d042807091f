// The log: levels, sinks, and switching it off.
#include "tests/platform/core/TestEngine.h"

namespace tr::test {
namespace {

// Writes lines through the log functions and checks what reached the sinks. A LogCapture collects
// lines from its construction to the end of its scope, so nested captures both receive a line
// while they overlap. The other tests cover a sink that changes the sink list during a call, and
// the global switch that stops output.
TEST(LogTest, LinesReachEverySinkWithTheirLevel) {
  QuietLog quiet;
  LogCapture capture;
  LogInfo("Loaded 8 weapons");
  LogWarning("Свет не найден");
  LogError("找不到目标");
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(capture.Lines()[0].text, "Loaded 8 weapons");
  EXPECT_EQ(capture.Lines()[1].level, LogLevel::Warning);
  EXPECT_EQ(capture.Lines()[1].text, "Свет не найден");
  EXPECT_EQ(capture.Lines()[2].level, LogLevel::Error);
  EXPECT_TRUE(capture.Contains("目标"));
  EXPECT_EQ(capture.Count("weapons"), 1);
  EXPECT_EQ(capture.Count("absent"), 0);
  capture.Clear();
  EXPECT_TRUE(capture.Lines().empty());

  {
    LogCapture inner;
    LogInfo("both");
    EXPECT_EQ(inner.Count("both"), 1);
  }
  LogInfo("outer only");  // the inner capture has gone; writing must not reach it
  EXPECT_EQ(capture.Count("both"), 1);
  EXPECT_EQ(capture.Count("outer only"), 1);
}

TEST(LogTest, ASinkMayLogAndRemoveItself) {
  QuietLog quiet;
  LogCapture capture;
  // Captured by reference because AddSink returns the id only after the lambda has been made. It
  // is set before the first line is logged.
  int id = 0;
  int calls = 0;
  id = Log::AddSink([&](LogLevel, std::string_view line) {
    ++calls;
    // Removal comes before the nested LogInfo, so that line does not call this sink again and
    // calls stays at 1.
    Log::RemoveSink(id);
    if (line == "first") LogInfo("from the sink");
  });
  LogInfo("first");
  LogInfo("second");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(capture.Count("from the sink"), 1);
  EXPECT_EQ(capture.Count("second"), 1);
}

TEST(LogTest, SwitchedOffItWritesNothingMore) {
  QuietLog quiet;
  LogCapture capture;
  EXPECT_TRUE(Log::Enabled());
  Log::SetEnabled(false);
  LogError("lost");
  LogInfo("lost too");
  // Read while the log is still off; after the next line it would be true.
  const bool wasEnabled = Log::Enabled();
  Log::SetEnabled(true);  // the rest of this test run still logs
  EXPECT_FALSE(wasEnabled);
  EXPECT_TRUE(capture.Lines().empty());
  LogInfo("back");
  EXPECT_EQ(capture.Count("back"), 1);
}

}  // namespace
}  // namespace tr::test
