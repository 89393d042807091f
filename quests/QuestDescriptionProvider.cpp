/*
 * Builds a quest's description from a pattern: Get picks the pattern, first by the current range
 * and then by type, and Format turns its pieces into text one by one. The tables are built on
 * first use and kept. The current range is shared static state, so it must be set before Get for a
 * range's own wording to apply. Words come from the text source, numbers from the quest or the
 * settings.
 */
#include "quests/QuestDescriptionProvider.h"

#include "localisation/DLocalizationManager.h"
#include "platform/core/Log.h"
#include "progress/Setting.h"

namespace tenring {
namespace {

// Joins the pieces with the separator that Format splits on: "quest_reload", "N" and "TIMES" give
// "quest_reload%N%TIMES". The "%" here must stay equal to the Separator entry of code().
std::string Pattern(std::initializer_list<std::string> pieces) {
  std::string out;
  for (const std::string& p : pieces) out += (out.empty() ? "" : "%") + p;
  return out;
}

// Gives 0 when the settings or their database are absent, so that a description can still be
// built.
int CoinForAds() {
  Setting* setting = Setting::Instance();
  return setting && setting->db ? setting->db->coinForAds : 0;
}

}  // namespace

const std::map<QuestDescriptionProvider::Parts, std::string>& QuestDescriptionProvider::code() {
  static const std::map<Parts, std::string> codes{{Parts::Separator, "%"},     {Parts::Amount, "N"},
                                                  {Parts::AdsReward, "ADS_N"}, {Parts::Times, "TIMES"},
                                                  {Parts::Money, "G"},         {Parts::Param, "P"}};
  return codes;
}

const std::map<QuestManager::QuestType, std::string>& QuestDescriptionProvider::defaultPatterns() {
  const auto& c = code();
  const std::string n = c.at(Parts::Amount), ads = c.at(Parts::AdsReward), times = c.at(Parts::Times),
                    g = c.at(Parts::Money), p = c.at(Parts::Param);
  static const std::map<QuestType, std::string> patterns{
      {QuestType::None, ""},
      {QuestType::Bullseye, Pattern({"quest_bullseye", n, times})},
      {QuestType::Reload, Pattern({"quest_reload", n, times})},
      {QuestType::VideoAds, Pattern({"quest_video", ads, g})},
      {QuestType::Money, Pattern({"quest_money", n, g})},
      {QuestType::Shoot, Pattern({"quest_shoot", n, times, "quest_shoot_from", p})},
      {QuestType::BuySkin, Pattern({"quest_buyskin", p})},
  };
  return patterns;
}

const std::map<int, std::map<QuestManager::QuestType, std::string>>& QuestDescriptionProvider::exceptions() {
  static const std::map<int, std::map<QuestType, std::string>> table{
      {RANGE_CANS,
       {{QuestType::Bullseye,
         Pattern({"quest_bullseye_cans", code().at(Parts::Amount), code().at(Parts::Times)})}}}};
  return table;
}

DTextSource& QuestDescriptionProvider::Texts() {
  return *DLocalizationManager::Instance();
}

std::string QuestDescriptionProvider::PluralSuffix(long long n, std::string_view languageCode) {
  if (n < 0) n = -n;
  if (languageCode == "RU") {
    // The tens digit is tested first, because 11 to 14 do not follow their last digit: 12 and 112
    // give "_regular", while 21 gives "_1" and 22 gives "_234".
    if ((n / 10) % 10 == 1) return "_regular";
    if (n % 10 == 1) return "_1";
    if (n % 10 >= 2 && n % 10 <= 4) return "_234";
    return "_regular";
  }
  if (languageCode == "EN") return n == 1 ? "_1" : "_regular";
  return "_regular";
}

std::string QuestDescriptionProvider::Get(const QuestInfo& quest) {
  // A range that has no entry for this type falls through to the default pattern.
  if (auto range = exceptions().find(currentRange); range != exceptions().end())
    if (auto it = range->second.find(quest.type); it != range->second.end()) return Format(quest, it->second);
  auto it = defaultPatterns().find(quest.type);
  return it == defaultPatterns().end() ? std::string() : Format(quest, it->second);
}

std::string QuestDescriptionProvider::Format(const QuestInfo& quest, const std::string& pattern) {
  const auto& c = code();
  DTextSource& texts = Texts();
  std::string out;
  std::size_t from = 0;
  // Each pass takes the piece up to the next separator; the last piece runs to the end.
  // "quest_reload%N%TIMES" with requirement 21 in Russian becomes the text of "quest_reload", a
  // highlighted 21 and the text of "times_1", with spaces between them.
  for (bool first = true;; first = false) {
    const std::size_t at = pattern.find(c.at(Parts::Separator), from);
    const std::string piece = pattern.substr(from, at == std::string::npos ? std::string::npos : at - from);
    std::string text;
    if (piece == c.at(Parts::Amount)) {
      text = Highlight(std::to_string(quest.requirement));
    } else if (piece == c.at(Parts::AdsReward)) {
      text = Highlight(std::to_string(CoinForAds()));
    } else if (piece == c.at(Parts::Times)) {
      texts.Init();
      text = texts.GetLocalText("times" + PluralSuffix(quest.requirement, texts.language));
    } else if (piece == c.at(Parts::Money)) {
      texts.Init();
      // The plural must agree with the number shown before it: the VideoAds pattern shows the ad
      // reward, the Money pattern the requirement.
      const long long n = quest.type == QuestType::VideoAds ? CoinForAds() : quest.requirement;
      text = texts.GetLocalText("coins" + PluralSuffix(n, texts.language));
    } else if (piece == c.at(Parts::Param)) {
      text = Highlight(GetParamString(quest.type, quest.typeParam));
    } else if (!piece.empty()) {
      text = texts.GetLocalText(piece);
    }
    out += (first ? "" : " ") + text;
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return out;
}

std::string QuestDescriptionProvider::GetParamString(QuestType questType, int typeParam) {
  switch (questType) {
    case QuestType::BuySkin:
      return "\"" + Texts().GetLocalText("camo_" + std::to_string(typeParam)) + "\"";
    case QuestType::Shoot:
      return Texts().GetLocalText("weapon_" + std::to_string(typeParam));
    // Only the two types above have a name for their parameter; another type is logged and gives
    // an empty text.
    default:
      tr::LogError(std::string("Неизвестный параметр квеста ") +
                   tr::EnumNames<QuestType>::names[static_cast<int>(questType)] + ": " +
                   std::to_string(typeParam) + ".");
      return {};
  }
}

}  // namespace tenring
