// Quests and texts on the main thread. Budgets: RegisterProgress with its save at most 20 µs;
// loading a table of 1,000 keys in three languages at most 5 ms; building one quest description
// at most 20 µs. The store is a real file; its commits run on the store's writer thread and are
// not measured, its hand-over at the end of the frame is.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/GameBench.h"
#include "localisation/DLocalizationManager.h"
#include "localisation/TextCase.h"
#include "localisation/TextTable.h"
#include "platform/res/Templates.h"
#include "quests/QuestDescriptionProvider.h"
#include "quests/QuestManager.h"

namespace {

using tenring::QuestManager;
using QuestType = QuestManager::QuestType;

// The game on a store file with the shipped quest panel (and its manager).
struct Game : tenring::bench::StoredGame {
  Game() {
    ok = ok && tr::Templates::Instantiate("templates/quests/quest_panel.json");
    engine->Step();  // the panel starts: its refresh follows every accepted report
    manager = QuestManager::Instance();
    ok = ok && manager;
  }
  QuestManager* manager = nullptr;
};

// One accepted report: the count, the panel's refresh and the save of every slot, then the
// frame's hand-over to the writer. The quest never finishes (its requirement is out of reach).
void BM_RegisterProgressWithSave(benchmark::State& state) {
  Game game;
  if (!game.ok) {
    state.SkipWithError("no game");
    return;
  }
  game.manager->currentQuests[0] = {1, QuestType::Reload, 0, 1 << 30, 0, false};
  for (auto _ : state) {
    QuestManager::RegisterProgress(QuestType::Reload, 1);
    game.store.EndFrame();
  }
  benchmark::DoNotOptimize(game.manager->currentQuests[0].progress);
}
BENCHMARK(BM_RegisterProgressWithSave)->Unit(benchmark::kMicrosecond);

std::string Table(int keys) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Localization>\n";
  for (int i = 0; i < keys; ++i) {
    const std::string n = std::to_string(i);
    xml += "  <key_" + n + " EN=\"Hit the bullseye " + n + " times\" RU=\"Попади в яблочко " + n +
           " раз\" CN=\"击中靶心 " + n + " 次\"/>\n";
  }
  return xml + "</Localization>\n";
}

void BM_LoadTable1000Keys(benchmark::State& state) {
  const std::string xml = Table(1000);
  for (auto _ : state) {
    auto table = tenring::TextTable::Parse(xml, "RU", "bench");
    benchmark::DoNotOptimize(table.dictionary.size());
  }
}
BENCHMARK(BM_LoadTable1000Keys)->Unit(benchmark::kMillisecond);

// The longest description (Shoot: five pieces, two highlighted, a plural and a weapon name) and
// its upper-cased form as a row shows it.
void BM_QuestDescription(benchmark::State& state) {
  Game game;
  if (!game.ok) {
    state.SkipWithError("no game");
    return;
  }
  tenring::DLocalizationManager::Instance()->Init();
  const QuestManager::QuestInfo quest{5, QuestType::Shoot, 4, 45, 12, false};
  for (auto _ : state) {
    std::string text = tenring::UpperOutsideMarkup(tenring::QuestDescriptionProvider::Get(quest));
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_QuestDescription)->Unit(benchmark::kMicrosecond);

}  // namespace
