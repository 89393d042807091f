/*
 * Keeps a set of quest slots going: they are loaded or drawn at creation, advanced by reports,
 * then paid and refilled once finished. OnCreate loads the slots and then listens to the shared
 * report stream; Count raises the matching quest's progress, runs the callback and saves. Paying
 * is a separate step: CompleteQuests rewards finished quests and hands over to
 * ReplaceFinishedQuests, which draws new ones. NewQuest reads the current quests and the draw
 * counters, so both must be up to date before it runs.
 */
#include "quests/QuestManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/SingletonLookup.h"
#include "platform/store/PrefsStore.h"
#include "progress/Setting.h"
#include "range/VSound.h"

namespace tenring {
namespace {

constexpr const char* CAMO_OF_WEAPON_0 = "0camo";
constexpr const char* BARE_OF_WEAPON_0 = "0camo0";
constexpr std::size_t CAMO_ID_AT = 5;  // "0camo" + id

// The names are looked up by the enum's number, so EnumNames must list them in the same order.
const char* QuestTypeName(QuestManager::QuestType t) {
  return tr::EnumNames<QuestManager::QuestType>::names[static_cast<int>(t)];
}

// The camouflage ids of weapon 0 still locked (the bare finish left out).
std::vector<int> LockedCamouflages() {
  std::vector<int> ids;
  Setting* setting = Setting::Instance();
  if (!setting) return ids;
  for (const auto& lock : setting->ds.itemLockList) {
    // The search finds the text anywhere in the name, but the id is read from a fixed position. A
    // name such as "10camo3" therefore passes this test, yields "o3" as its digits and is dropped
    // by the next one.
    if (!lock.isLock || lock.nameObjId.find(CAMO_OF_WEAPON_0) == std::string::npos ||
        lock.nameObjId == BARE_OF_WEAPON_0 || lock.nameObjId.size() <= CAMO_ID_AT)
      continue;
    int id = 0;
    const std::string digits = lock.nameObjId.substr(CAMO_ID_AT);
    // At most nine digits are accepted, so std::stoi can neither overflow nor meet a character it
    // cannot read.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    id = std::stoi(digits);
    ids.push_back(id);
  }
  return ids;
}

}  // namespace

void QuestManager::QuestTypeInfo::Fields(tr::FieldVisitor& f) {
  f("type", type);
  f("hasTypeParam", hasTypeParam);
  f("typeParamMin", typeParamMin);
  f("typeParamMax", typeParamMax);
  f("orderMin", orderMin);
  f("requirementMin", requirementMin);
  f("requirementMax", requirementMax);
  f("requirementStep", requirementStep);
}

void QuestManager::Fields(tr::FieldVisitor& f) {
  f("maxQuests", maxQuests);
  f("rewardAmount", rewardAmount);
  f("typeSettings", typeSettings);
  f("db", db);
}

// Returns the first mistake found in the authored values; an empty string means there is none.
std::string QuestManager::AuthoringError() const {
  const std::string who = "QuestManager on '" + object().name() + "': ";
  if (maxQuests < 1) return who + "maxQuests must be at least 1, not " + std::to_string(maxQuests);
  if (rewardAmount < 0) return who + "rewardAmount must not be negative";
  for (const QuestTypeInfo& t : typeSettings) {
    const std::string entry = who + "the " + QuestTypeName(t.type) + " entry ";
    if (t.type == QuestType::None) return who + "typeSettings cannot hold None";
    // A requirement of 0 would be paid for nothing, at every refresh.
    if (t.requirementMin < 1 || t.requirementStep < 0)
      return entry + "asks for a requirement of 0 or less (requirementMin " +
             std::to_string(t.requirementMin) + ", requirementStep " + std::to_string(t.requirementStep) +
             ")";
    if (t.hasTypeParam && t.typeParamMin > t.typeParamMax)
      return entry + "has typeParamMin above typeParamMax";
    if (t.type == QuestType::BuySkin && db) {
      for (const auto& item : db->lockList)
        if (item.nameObj == "camo" && item.cost == 0 && item.id >= t.typeParamMin &&
            item.id <= t.typeParamMax)
          return entry + "covers camouflage " + std::to_string(item.id) +
                 ", which is free and so can never be bought (typeParamMin " +
                 std::to_string(t.typeParamMin) + ", typeParamMax " + std::to_string(t.typeParamMax) + ")";
    }
  }
  return {};
}

QuestManager* QuestManager::Instance() {
  return tr::FindInstance(instance);
}

// Gives the first entry of the type, or nullptr when it has none, as for None in valid settings.
const QuestManager::QuestTypeInfo* QuestManager::SettingsOf(QuestType type) const {
  for (const QuestTypeInfo& t : typeSettings)
    if (t.type == type) return &t;
  return nullptr;
}

void QuestManager::OnCreate() {
  // Loading comes before subscribing, so that a report finds the slots and counters already
  // filled.
  Load();
  AddSubscription(reported().Subscribe([this](const Report& r) {
    // Each living manager hears every report; this test lets just one of them count it.
    if (Instance() == this) Count(r.questType, r.questParam, r.progressDelta);
  }));
}

void QuestManager::Load() {
  tr::PrefsStore& store = tr::PrefsStore::Main();
  for (int t = 0; t < QUEST_TYPE_COUNT; ++t) occurances[t] = store.GetInt(OccuranceKey(t), 0);
  currentQuests.clear();
  // Slot 0 alone tells whether quests were stored before. Without it all slots are drawn in turn,
  // each draw seeing the quests already added.
  if (!store.HasKey(QuestKey(0))) {
    for (int i = 0; i < maxQuests; ++i) currentQuests.push_back(NewQuest());
    Save();
    return;
  }
  // Every readable slot first, so that a redrawn slot sees all of them.
  std::vector<int> unreadable;
  for (int i = 0; i < maxQuests; ++i) {
    const std::string key = QuestKey(i);
    auto quest = store.HasKey(key) ? QuestInfo::Parse(store.GetString(key, "")) : std::nullopt;
    if (!quest) {
      tr::LogWarning("Quest slot " + std::to_string(i) + ": " +
                     (store.HasKey(key) ? "the stored quest '" + store.GetString(key, "") + "' does not parse"
                                        : std::string("no quest stored")) +
                     "; a new quest is drawn for it");
      unreadable.push_back(i);
    }
    // An empty quest holds the place of an unreadable slot, so that indices still match slots. Its
    // order of 0 and type None do not influence the draws below.
    currentQuests.push_back(quest.value_or(QuestInfo{}));
  }
  for (int i : unreadable) currentQuests[i] = NewQuest();
  if (!unreadable.empty()) Save();
}

QuestManager::QuestInfo QuestManager::NewQuest() {
  QuestInfo q;
  // The new order is one above the highest in the slots. A paid quest about to be replaced still
  // counts: orders 4, 5 and 6 give 7, whichever slot is refilled.
  for (const QuestInfo& open : currentQuests) q.order = std::max(q.order, open.order);
  q.order += 1;

  std::vector<QuestType> forbidden;
  // Types of quests not yet paid are barred, so that two slots do not ask for the same thing. A
  // paid quest's type may come up again.
  for (const QuestInfo& open : currentQuests)
    if (!open.wasRewarded) forbidden.push_back(open.type);
  const std::vector<int> lockedCamo = LockedCamouflages();
  if (lockedCamo.empty()) forbidden.push_back(QuestType::BuySkin);

  const QuestTypeInfo* chosen = nullptr;
  float best = 2.f;
  for (const QuestTypeInfo& t : typeSettings) {
    // Computed in 64 bits so that a large count cannot wrap and slip under the maximum. With
    // requirementMin 10, step 5 and three earlier draws, the next requirement is 25, so a
    // requirementMax of 20 rules the type out.
    const std::int64_t next = std::int64_t{t.requirementMin} +
                              std::int64_t{occurances[static_cast<int>(t.type)]} * t.requirementStep;
    if (q.order < t.orderMin || next > t.requirementMax ||
        std::find(forbidden.begin(), forbidden.end(), t.type) != forbidden.end())
      continue;
    // Each eligible entry gets a random key and the smallest wins, which gives all of them the
    // same chance in a single pass.
    const float key = tr::Random::Value();
    if (key < best) {
      best = key;
      chosen = &t;
    }
  }
  // When no entry is eligible the quest is of type None with requirement 0, which CompleteQuests
  // does not pay.
  q.type = chosen ? chosen->type : QuestType::None;
  if (const QuestTypeInfo* settings = SettingsOf(q.type)) {
    if (settings->hasTypeParam) {
      // The list cannot be empty here, because an empty one has barred BuySkin above.
      if (q.type == QuestType::BuySkin)
        q.typeParam = lockedCamo[tr::Random::Range(0, static_cast<int>(lockedCamo.size()))];
      else
        q.typeParam =
            static_cast<int>(std::int64_t{settings->typeParamMin} +
                             tr::Random::Range(0, settings->typeParamMax - settings->typeParamMin + 1));
    }
    q.requirement =
        settings->requirementMin + occurances[static_cast<int>(q.type)] * settings->requirementStep;
  }
  // Raised only after the requirement is set, so that the first draw of a type asks for exactly
  // requirementMin.
  occurances[static_cast<int>(q.type)] += 1;
  return q;
}

void QuestManager::Count(QuestType questType, int questParam, int progressDelta) {
  auto quest = std::find_if(currentQuests.begin(), currentQuests.end(),
                            [&](const QuestInfo& q) { return q.type == questType; });
  if (quest == currentQuests.end()) return;
  const QuestTypeInfo* settings = SettingsOf(questType);
  if (!settings) {
    // The insertion succeeds only the first time, which keeps a frequent report from filling the
    // log.
    if (unsetTypesSaid.insert(questType).second)
      tr::LogWarning(std::string("Quest report for ") + QuestTypeName(questType) +
                     " ignored: typeSettings has no entry for that type");
    return;
  }
  // A type with a parameter counts only reports that carry the same one, such as the weapon of a
  // Shoot quest; for other types questParam is ignored.
  if (settings->hasTypeParam && questParam != quest->typeParam) return;
  // Saturates: a huge report cannot wrap the count around.
  const std::int64_t raised = std::int64_t{quest->progress} + progressDelta;
  quest->progress = static_cast<int>(std::clamp<std::int64_t>(raised, 0, std::max(quest->requirement, 0)));
  if (OnQuestProgress) {
    auto callback = OnQuestProgress;  // the callback may replace itself
    callback();
  }
  Save();
}

void QuestManager::CompleteQuests(std::vector<int>& newQuestIndices) {
  std::int64_t sum = 0;
  for (QuestInfo& q : currentQuests)
    if (!q.wasRewarded && q.type != QuestType::None && q.progress == q.requirement) {
      // Marking the quest as paid keeps a later call from paying it again, and it is the mark by
      // which ReplaceFinishedQuests finds the slot. Two finished quests at 100 coins add up to
      // 200.
      q.wasRewarded = true;
      sum += rewardAmount;
    }
  // With a rewardAmount of 0 there is no sound and no payment, but finished quests are still
  // replaced below.
  if (sum > 0) {
    VSound::Play(QUEST_COMPLETE_CLIP, false, true, true, 1.f);
    if (Setting* setting = Setting::Instance()) {
      // Added in 64 bits and then capped at the largest int, so that a very rich player's coins do
      // not turn negative.
      const std::int64_t coins = std::int64_t{setting->COIN.Value()} + sum;
      setting->COIN.ForceNotify(
          static_cast<int>(std::min<std::int64_t>(coins, std::numeric_limits<int>::max())));
      setting->SaveProgress();
    }
    // Writes the paid marks before new quests are drawn over them.
    Save();
  }
  ReplaceFinishedQuests(newQuestIndices);
}

void QuestManager::ReplaceFinishedQuests(std::vector<int>& newQuestIndices) {
  newQuestIndices.clear();
  // Slots are refilled in place, one after another, so each draw already sees the quests drawn
  // before it. The indices come out in ascending order.
  for (std::size_t i = 0; i < currentQuests.size(); ++i)
    if (currentQuests[i].wasRewarded) {
      currentQuests[i] = NewQuest();
      newQuestIndices.push_back(static_cast<int>(i));
    }
  if (!newQuestIndices.empty()) Save();
}

// Writes all counters and slots together, since the next requirement of a type depends on its
// counter. Keys of slots beyond the current number are left as they are; Load reads only the first
// maxQuests.
void QuestManager::Save() {
  tr::PrefsStore& store = tr::PrefsStore::Main();
  for (int t = 0; t < QUEST_TYPE_COUNT; ++t) store.SetInt(OccuranceKey(t), occurances[t]);
  for (std::size_t i = 0; i < currentQuests.size(); ++i)
    store.SetString(QuestKey(static_cast<int>(i)), currentQuests[i].ToText());
}

}  // namespace tenring
