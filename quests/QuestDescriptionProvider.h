#pragma once
#include <map>
#include <string>
#include <string_view>

#include "quests/QuestManager.h"

namespace tenring {

class DTextSource;

// The one-line description of a quest: a pattern of pieces joined with "%", each a text key of
// the shared text source or a token (N, ADS_N, TIMES, G, P) replaced by a highlighted number, a
// plural word or the parameter's name, chosen by quest type and, for some types, by the range
// shown.
class QuestDescriptionProvider {
 public:
  using QuestInfo = QuestManager::QuestInfo;
  using QuestType = QuestManager::QuestType;

  enum class Parts { Separator = 0, Amount = 1, AdsReward = 2, Times = 3, Money = 4, Param = 5 };
  static const std::map<Parts, std::string>& code();
  static const std::map<QuestType, std::string>& defaultPatterns();
  // Range number, then quest type: consulted before defaultPatterns.
  static const std::map<int, std::map<QuestType, std::string>>& exceptions();

  static constexpr int RANGE_CANS = 2;
  static constexpr const char* HIGHLIGHT_OPEN = "<color=#00ffc0>";
  static constexpr const char* HIGHLIGHT_CLOSE = "</color>";

  // The range shown now; the quest panel sets it when a range is activated.
  static int CurrentRange() { return currentRange; }
  static void SetCurrentRange(int range) { currentRange = range; }

  static std::string Get(const QuestInfo& quest);
  static std::string Format(const QuestInfo& quest, const std::string& pattern);
  static std::string GetParamString(QuestType questType, int typeParam);

  // The suffix of a plural key ("_1", "_234", "_regular") for count n in a language: Russian one,
  // few and many; English one and other; Chinese and Japanese one form ("_regular").
  static std::string PluralSuffix(long long n, std::string_view languageCode);
  static std::string Highlight(const std::string& text) { return HIGHLIGHT_OPEN + text + HIGHLIGHT_CLOSE; }

 private:
  static DTextSource& Texts();
  static inline int currentRange = 0;
};

}  // namespace tenring
