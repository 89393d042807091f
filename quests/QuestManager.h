#pragma once
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"
#include "platform/res/DataAsset.h"
#include "platform/rx/Subject.h"
#include "quests/QuestInfo.h"

namespace tenring {

class DataBase;

// The open quests: drawing them, counting the player's actions towards them, paying and
// replacing finished ones, and storing them. Every report goes out on reported(), which the
// scene's manager counts; the report entry is header-only so that lower folders report through
// it without linking the quests.
class QuestManager : public tr::Component, public tr::Tracked<QuestManager> {
 public:
  using QuestType = tenring::QuestType;
  using QuestInfo = tenring::QuestInfo;
  static constexpr int QUEST_TYPE_COUNT = tenring::QUEST_TYPE_COUNT;

  static constexpr const char* OCCURANCE_KEY_PREFIX = "QuestOccurance_";
  static constexpr const char* QUEST_KEY_PREFIX = "Quest_";
  static constexpr const char* QUEST_COMPLETE_CLIP = "quest_complete";

  // The authored settings of one drawable type.
  struct QuestTypeInfo {
    QuestType type = QuestType::None;
    bool hasTypeParam = false;
    int typeParamMin = 0;  // the parameter drawn, inclusive (BuySkin draws a locked camouflage)
    int typeParamMax = 0;
    int orderMin = 0;  // drawn only for quests whose order is at least this
    int requirementMin = 1;
    int requirementMax = 1;   // drawn only while the next requirement is at most this
    int requirementStep = 0;  // growth per earlier draw of the type
    void Fields(tr::FieldVisitor& f);
  };

  struct Report {
    QuestType questType = QuestType::None;
    int questParam = -1;  // -1: any
    int progressDelta = 0;
    bool operator==(const Report&) const = default;
  };

  // Every report, in order; the scene's manager counts them.
  static tr::rx::Observable<Report> reported() { return reports.AsObservable(); }
  static void RegisterProgress(QuestType questType, int questParam, int progressDelta) {
    reports.OnNext({questType, questParam, progressDelta});
  }
  static void RegisterProgress(QuestType questType, int progressDelta) {
    RegisterProgress(questType, -1, progressDelta);
  }

  // ---- authored ----
  int maxQuests = 3;
  int rewardAmount = 100;  // coins per finished quest, any type
  std::vector<QuestTypeInfo> typeSettings;
  // The catalogue that a BuySkin range is checked against (no free camouflage may be drawn).
  tr::AssetRef<DataBase> db;

  // ---- state ----
  std::vector<QuestInfo> currentQuests;            // one per slot
  std::array<int, QUEST_TYPE_COUNT> occurances{};  // quests ever drawn, per type
  // Called after every accepted report (the quest panel's refresh).
  std::function<void()> OnQuestProgress;

  void Fields(tr::FieldVisitor& f) override;
  std::string AuthoringError() const override;
  void OnCreate() override;

  // The manager of the loaded scenes, found on first use and remembered; nullptr when none.
  static QuestManager* Instance();

  // Counts one report (what RegisterProgress's listener does for the scene's manager).
  void Count(QuestType questType, int questParam, int progressDelta);
  // Pays every finished quest and replaces it; the slots that got new quests.
  void CompleteQuests(std::vector<int>& newQuestIndices);
  void ReplaceFinishedQuests(std::vector<int>& newQuestIndices);
  QuestInfo NewQuest();
  void Save();

  const QuestTypeInfo* SettingsOf(QuestType type) const;
  static std::string OccuranceKey(int type) { return OCCURANCE_KEY_PREFIX + std::to_string(type); }
  static std::string QuestKey(int slot) { return QUEST_KEY_PREFIX + std::to_string(slot); }

 private:
  void Load();

  static inline tr::rx::Subject<Report> reports;  // published by RegisterProgress only
  static inline tr::Ref<QuestManager> instance;
  std::set<QuestType> unsetTypesSaid;  // a report for a type without settings is said once
};

}  // namespace tenring
