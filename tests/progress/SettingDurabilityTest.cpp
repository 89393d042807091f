// A purchase the game has seen committed survives the process being killed at once.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/store/PrefsStore.h"
#include "progress/DataSaveFormat.h"
#include "progress/Setting.h"
#include "tests/platform/store/StoreTestFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GameHarness.h"

namespace {
using tenring::DataSave;
using tenring::Setting;

constexpr int PRICE = 900;  // "choose" 1 in the shipped catalogue

// The game's side: on the shipped catalogue, buys weapon 1, reports once the store says the
// purchase is committed, then plays on (a coin a frame, saved every frame) until it is killed.
[[noreturn]] void RunGame(const std::filesystem::path& file, int reportFd) {
  tenring::test::GameHarness game;
  tr::PrefsStore store;
  // _exit ends the child without running exit handlers or static destructors. Each failing step
  // has its own code, so the status printed by the parent tells which one stopped the game.
  if (!store.Open(file).ok) _exit(2);
  // Must come before the scene is loaded, so that the Setting created there works on the file and
  // not on another store.
  tr::PrefsStore::SetMain(&store);
  std::string error;
  if (!game.LoadSceneJson(R"({"name": "shop", "objects": [{"name": "Setting", "components": [)"
                          R"({"type": "Setting", "fields": {"db": "data/data_base.json"}}]}]})",
                          &error))
    _exit(3);
  Setting* s = Setting::Instance();
  // The weapon has to be locked at the start, or finding it unlocked later would prove nothing.
  if (!s || !s->GetSaveLockValue("choose1")) _exit(4);
  s->COIN.SetValue(PRICE + 100);
  s->COIN.SetValue(s->COIN.Value() - PRICE);
  s->OnLockSaveItem("choose1", false);
  // The report may go out only once the committed count has reached this batch; sent earlier, it
  // would promise a purchase that a kill could still lose.
  const std::uint64_t batch = store.EndFrame();
  while (store.CommittedBatches() < batch) usleep(50);
  const std::int64_t committed = 1;
  if (write(reportFd, &committed, sizeof committed) != sizeof committed) _exit(5);
  // Saving goes on without end so that the kill can land while a later record is being written.
  for (;;) {
    s->COIN.SetValue(s->COIN.Value() + 1);
    s->SaveProgress();
    store.EndFrame();
    usleep(200);
  }
}

TEST(SettingDurability, APurchaseReportedCommittedSurvivesSigkill) {
  // With a sleep of 200 us in each frame, these delays allow at most about 0, 6 and 30 further
  // frames before the kill.
  for (useconds_t delay : {0u, 1300u, 6100u}) {
    SCOPED_TRACE("killed " + std::to_string(delay) + " us after the report");
    tr::test::TempDir dir;
    tr::test::ChildProcess child([&](int reportFd) { RunGame(dir.Store(), reportFd); });
    ASSERT_TRUE(child.Started());
    std::int64_t report = 0;
    pollfd p{child.ReportFd(), POLLIN, 0};
    // If the child exits early, the read comes up short and `reported` stays false. The assertion
    // waits until after Kill, so that the child is gone and its status can be shown.
    const bool reported =
        poll(&p, 1, 30000) > 0 && read(child.ReportFd(), &report, sizeof report) == sizeof report;
    usleep(delay);
    const int status = child.Kill();
    ASSERT_TRUE(reported) << "the game never reported the purchase committed; status " << status;
    ASSERT_TRUE(tr::test::ChildProcess::KilledBySigkill(status)) << status;

    tr::PrefsStore store;
    tr::PrefsOpenResult opened = store.Open(dir.Store());
    ASSERT_TRUE(opened.ok) << opened.error;
    auto record = tenring::DataSaveFormat::DecodeBase64(store.GetString(Setting::PREFS_KEY, ""));
    ASSERT_TRUE(record.Ok()) << record.Error().Describe();
    const auto& locks = record.Value().itemLockList;
    auto weapon = std::find_if(locks.begin(), locks.end(),
                               [](const DataSave::ItemLock& l) { return l.nameObjId == "choose1"; });
    ASSERT_NE(weapon, locks.end());
    EXPECT_FALSE(weapon->isLock) << "the purchase is lost";
    // 1000 - 900 leaves 100, and each later saved frame adds one coin, so the exact balance
    // depends on when the kill landed.
    EXPECT_GE(record.Value().coin, 100) << "the price was paid once";
  }
}

}  // namespace
