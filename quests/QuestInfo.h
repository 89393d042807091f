#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace tenring {

// What a quest counts (QuestManager::QuestType), stored as its number.
enum class QuestType { None = 0, Bullseye = 1, Reload = 2, VideoAds = 3, Money = 4, Shoot = 5, BuySkin = 6 };
inline constexpr int QUEST_TYPE_COUNT = 7;

// One quest (QuestManager::QuestInfo). Its text form is the six fields joined with separator, the
// boolean as True/False: "3||5||2||40||12||False".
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

}  // namespace tenring

template <>
struct tr::EnumNames<tenring::QuestType> {
  static constexpr std::array names{"None", "Bullseye", "Reload", "VideoAds", "Money", "Shoot", "BuySkin"};
};
