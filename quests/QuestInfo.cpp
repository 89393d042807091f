// The quests' stored text form, kept apart from the manager so that it can be fuzzed alone.
#include <algorithm>
#include <charconv>
#include <vector>

#include "quests/QuestInfo.h"

namespace tenring {
namespace {

bool ParseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  const std::size_t digits = s[0] == '-' ? 1 : 0;
  // Refuses a lone "-", and also a plus sign or a space anywhere in the piece.
  if (s.size() == digits ||
      !std::all_of(s.begin() + digits, s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // Digits alone can still exceed an int; from_chars then reports an error and the piece is
  // refused.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool ParseBool(std::string_view s, bool& out) {
  std::string lower(s);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  // On any other word out keeps the value it had.
  if (lower != "true" && lower != "false") return false;
  out = lower == "true";
  return true;
}

}  // namespace

// Writes the fields in the order Parse reads them; a change here needs the same change there, or
// stored quests can no longer be read.
std::string QuestInfo::ToText() const {
  const std::string sep = separator;
  return std::to_string(order) + sep + std::to_string(static_cast<int>(type)) + sep +
         std::to_string(typeParam) + sep + std::to_string(requirement) + sep + std::to_string(progress) +
         sep + (wasRewarded ? "True" : "False");
}

std::optional<QuestInfo> QuestInfo::Parse(std::string_view text) {
  std::vector<std::string_view> pieces;
  const std::string_view sep = separator;
  for (std::size_t from = 0;;) {
    const std::size_t at = text.find(sep, from);
    pieces.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    // Stops at a seventh piece: that is already too many, so the rest of a long text need not be
    // split.
    if (at == std::string_view::npos || pieces.size() > 6) break;
    from = at + sep.size();
  }
  QuestInfo q;
  int type = 0;
  if (pieces.size() != 6 || !ParseInt(pieces[0], q.order) || !ParseInt(pieces[1], type) ||
      !ParseInt(pieces[2], q.typeParam) || !ParseInt(pieces[3], q.requirement) ||
      !ParseInt(pieces[4], q.progress) || !ParseBool(pieces[5], q.wasRewarded) || type < 0 ||
      type >= QUEST_TYPE_COUNT)
    return std::nullopt;
  q.type = static_cast<QuestType>(type);
  // With requirement 40, a progress of 55 becomes 40 and one of -3 becomes 0. The inner max keeps
  // the upper bound from falling below the lower one, which std::clamp does not allow.
  q.progress = std::clamp(q.progress, 0, std::max(q.requirement, 0));
  return q;
}

}  // namespace tenring
