#pragma once
#include "platform/rx/Subject.h"

namespace tenring {

// Counts the player's actions towards quests.
class QuestManager {
 public:
  enum class QuestType {
    None = 0,
    Bullseye = 1,
    Reload = 2,
    VideoAds = 3,
    Money = 4,
    Shoot = 5,
    BuySkin = 6
  };

  struct Report {
    QuestType questType = QuestType::None;
    int questParam = -1;  // -1: any
    int progressDelta = 0;
    bool operator==(const Report&) const = default;
  };

  // Every report, in order. The quest book is its listener once quests exist; until then the
  // reports go nowhere else.
  static tr::rx::Observable<Report> reported() { return reports.AsObservable(); }

  static void RegisterProgress(QuestType questType, int questParam, int progressDelta) {
    reports.OnNext({questType, questParam, progressDelta});
  }
  static void RegisterProgress(QuestType questType, int progressDelta) {
    RegisterProgress(questType, -1, progressDelta);
  }

 private:
  static inline tr::rx::Subject<Report> reports;  // published by RegisterProgress only
};

}  // namespace tenring
