// A stored quest from arbitrary text: never a crash; what parses has a known type and a progress
// within its requirement, and writes back to text that parses to the same quest.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "quests/QuestInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto quest = tenring::QuestInfo::Parse(text);
  if (!quest) return 0;
  const int type = static_cast<int>(quest->type);
  if (type < 0 || type >= tenring::QUEST_TYPE_COUNT) std::abort();
  if (quest->progress < 0 || (quest->requirement >= 0 && quest->progress > quest->requirement)) std::abort();
  const auto again = tenring::QuestInfo::Parse(quest->ToText());
  if (!again || !(*again == *quest)) std::abort();
  return 0;
}
