#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "platform/store/PrefsStore.h"
#include "tests/platform/store/StoreTestFiles.h"
#include "tests/support/ChildProcess.h"

namespace tr {
namespace {

constexpr int MAX_FRAMES = 100000;

std::string FrameKey(int frame) {
  return "frame_" + std::to_string(frame);
}
std::string FrameText(int frame) {
  return std::string(static_cast<std::size_t>(frame % 40), '#') + std::to_string(frame);
}

// The game's side: writes frame after frame and reports, over the pipe, the last frame whose
// writes it knows are committed. It only stops when it is killed.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int reportFd) {
  PrefsStore store;
  std::int64_t reported = -1;
  if (!store.Open(file).ok) {
    std::int64_t failed = -2;
    (void)!write(reportFd, &failed, sizeof failed);
    _exit(2);
  }
  std::vector<std::uint64_t> batchOfFrame;
  for (int frame = 0;; ++frame) {
    if (frame < MAX_FRAMES) {
      store.SetInt(FrameKey(frame), frame);
      store.SetString("text_" + std::to_string(frame), FrameText(frame));
      store.SetInt("last", frame);
      store.SetFloat("half", static_cast<float>(frame) * 0.5f);
      batchOfFrame.push_back(store.EndFrame());
    }
    std::uint64_t committed = store.CommittedBatches();
    std::int64_t known = reported;
    while (known + 1 < static_cast<std::int64_t>(batchOfFrame.size()) &&
           batchOfFrame[static_cast<std::size_t>(known + 1)] <= committed)
      ++known;
    if (known != reported) {
      reported = known;
      if (write(reportFd, &reported, sizeof reported) != sizeof reported) _exit(3);
    }
    usleep(200);
  }
}

// Reads reports until one reaches atLeast (or the pipe closes, or time runs out); returns the last.
std::int64_t ReadReports(int fd, std::int64_t atLeast, std::int64_t last) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 30000) <= 0) return last;
    std::int64_t value = 0;
    if (read(fd, &value, sizeof value) != sizeof value) return last;
    last = value;
    if (last >= atLeast || last < -1) return last;
  }
}

TEST(PrefsStoreDurability, EveryFrameReportedCommittedSurvivesSigkill) {
  // Kill at a different moment each round: after more frames, then a varying extra delay.
  const struct {
    std::int64_t afterFrames;
    useconds_t extraDelay;
  } rounds[] = {{5, 0}, {40, 1700}, {120, 4300}, {200, 9100}};
  for (const auto& round : rounds) {
    SCOPED_TRACE("killed after frame " + std::to_string(round.afterFrames) + " + " +
                 std::to_string(round.extraDelay) + " us");
    test::TempDir dir;
    test::ChildProcess child([&](int reportFd) { RunWriter(dir.Store(), reportFd); });
    ASSERT_TRUE(child.Started());
    std::int64_t reported = ReadReports(child.ReportFd(), round.afterFrames, -1);
    usleep(round.extraDelay);
    const int status = child.Kill();
    reported = ReadReports(child.ReportFd(), INT64_MAX, reported);  // what it said before it died
    ASSERT_TRUE(test::ChildProcess::KilledBySigkill(status)) << "the writer ended by itself: " << status;
    ASSERT_GE(reported, round.afterFrames);

    PrefsStore store;
    PrefsOpenResult result = store.Open(dir.Store());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.warnings.empty()) << test::Joined(result.warnings);
    // Each frame's writes are all there or all missing, and only a tail of frames may be missing.
    int present = 0;
    while (store.HasKey(FrameKey(present))) ++present;
    EXPECT_GT(present, reported) << "a frame reported committed is lost";
    for (int frame = 0; frame < present; ++frame) {
      ASSERT_EQ(store.GetInt(FrameKey(frame), -1), frame);
      ASSERT_EQ(store.GetString("text_" + std::to_string(frame), ""), FrameText(frame)) << frame;
    }
    for (int frame = present; frame < present + 50; ++frame) {
      EXPECT_FALSE(store.HasKey(FrameKey(frame))) << frame;
      EXPECT_FALSE(store.HasKey("text_" + std::to_string(frame))) << frame;
    }
    EXPECT_EQ(store.GetInt("last", -1), present - 1);
    EXPECT_EQ(store.GetFloat("half", -1.0f), static_cast<float>(present - 1) * 0.5f);
  }
}

}  // namespace
}  // namespace tr
