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

namespace tenring {

class DataBase;

// The open quests: drawing them, counting the player's actions towards them, paying and
// replacing finished ones, and storing them. Every report goes out on reported(), which the
// scene's manager counts; the report entry is header-only so that lower folders report through
// it without linking the quests.
class QuestManager : public tr::Component, public tr::Tracked<QuestManager> {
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
  static constexpr int QUEST_TYPE_COUNT = 7;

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

  // One quest. Its text form is the six fields joined with separator, the boolean as True/False:
  // "3||5||2||40||12||False".
  struct QuestInfo {
    static constexpr const char* separator = "||";
    int order = 0;
    QuestType type = QuestType::None;
    int typeParam = 0;
    int requirement = 0;
    int progress = 0;  // 0 to requirement
    bool wasRewarded = false;

    std::string ToText() const;
    // Exactly six pieces; integers an optional '-' and decimal digits within 32 bits; the boolean
    // true or false in any case; the type 0 to 6. Anything else reads as nothing. A progress
    // outside 0..requirement is brought inside it, so that the quest can still finish.
    static std::optional<QuestInfo> Parse(std::string_view text);
    bool operator==(const QuestInfo&) const = default;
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

template <>
struct tr::EnumNames<tenring::QuestManager::QuestType> {
  static constexpr std::array names{"None", "Bullseye", "Reload", "VideoAds", "Money", "Shoot", "BuySkin"};
};
