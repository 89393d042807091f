#pragma once
// A game with a progress holder on a small catalogue and a quest manager with authored types,
// built from JSON so that the tests read like the content they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/res/DataAsset.h"
#include "platform/store/PrefsStore.h"
#include "progress/Setting.h"
#include "quests/QuestManager.h"
#include "range/VSound.h"
#include "tests/support/GameHarness.h"

namespace tenring::test {

using QuestType = QuestManager::QuestType;
using QuestInfo = QuestManager::QuestInfo;

struct TypeRow {
  const char* type;
  int requirementMin = 1;
  int requirementMax = 100;
  int requirementStep = 0;
  int orderMin = 0;
  bool hasTypeParam = false;
  int typeParamMin = 0;
  int typeParamMax = 0;
};

inline std::string TypeJson(const TypeRow& t) {
  return std::string(R"({"type": ")") + t.type + R"(", "requirementMin": )" +
         std::to_string(t.requirementMin) + R"(, "requirementMax": )" + std::to_string(t.requirementMax) +
         R"(, "requirementStep": )" + std::to_string(t.requirementStep) + R"(, "orderMin": )" +
         std::to_string(t.orderMin) + R"(, "hasTypeParam": )" + (t.hasTypeParam ? "true" : "false") +
         R"(, "typeParamMin": )" + std::to_string(t.typeParamMin) + R"(, "typeParamMax": )" +
         std::to_string(t.typeParamMax) + "}";
}

inline std::string ManagerJson(int maxQuests, int reward, const std::vector<TypeRow>& types,
                               const std::string& extra = "") {
  std::string list;
  for (const TypeRow& t : types) list += (list.empty() ? "" : ", ") + TypeJson(t);
  return R"({"type": "QuestManager", "id": "quests", "fields": {"maxQuests": )" + std::to_string(maxQuests) +
         R"(, "rewardAmount": )" + std::to_string(reward) + R"(, "typeSettings": [)" + list + "]" + extra +
         "}}";
}

class QuestGame {
 public:
  static constexpr const char* CATALOGUE = "data/quest_catalogue.json";

  // camouflages: the camouflage ids of the catalogue besides the free bare finish 0, each for an
  // advert (so locked on a first run).
  explicit QuestGame(std::vector<int> camouflages = {1, 2, 3}) {
    auto db = std::make_shared<DataBase>();
    db->coinForAds = 50;
    db->lockList = {{"camo", 0, 0}};
    for (int id : camouflages) db->lockList.push_back({"camo", id, -1});
    tr::AssetCache::Put(CATALOGUE, db);
  }

  // A scene with the progress holder and the quest manager (its component JSON), and optionally
  // more objects; nullptr with the error on failure.
  QuestManager* Load(const std::string& managerJson, const std::string& moreObjects = "",
                     std::string* error = nullptr) {
    std::string local;
    const std::string json = R"({"name": "quests", "objects": [
      {"name": "Setting", "components": [{"type": "Setting", "fields": {"db": ")" +
                             std::string(CATALOGUE) + R"("}}]},
      {"name": "Quests", "components": [)" +
                             managerJson + "]}" + (moreObjects.empty() ? "" : ", " + moreObjects) + "]}";
    if (!h.LoadSceneJson(json, error ? error : &local)) {
      if (!error) ADD_FAILURE() << local;
      return nullptr;
    }
    return QuestManager::Instance();
  }

  tr::PrefsStore& store() { return tr::PrefsStore::Main(); }
  int Coins() { return Setting::Instance()->COIN.Value(); }
  static int Played(const std::string& clip) {
    return static_cast<int>(std::count_if(VSound::clips.begin(), VSound::clips.end(),
                                          [&](const VSound::VAudioSource& s) { return s.clipName == clip; }));
  }
  static std::vector<QuestType> Types(const QuestManager& m) {
    std::vector<QuestType> out;
    for (const auto& q : m.currentQuests) out.push_back(q.type);
    return out;
  }

  GameHarness h;
};

}  // namespace tenring::test
