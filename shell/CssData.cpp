/*
 * Reads a style sheet into named units in one forward pass, then answers look-ups from what it
 * gathered. CssData::Parse calls Unit::Next until no rule is left, merges rules of the same name
 * into one unit, and last builds a summary for each unit. byName, units and summaries share one
 * numbering, so an index found by name fits all of them.
 */
#include "shell/CssData.h"

#include <memory>
#include <unordered_set>

namespace tenring {

// A rule runs from the next '.' to the first '}' after its '{'; text before the dot is skipped.
// Names and values are copied as written, spaces included.
Unit::Read Unit::Next(std::string_view& text, Unit& unit, std::string& error) {
  const size_t d = text.find(DOT);
  if (d == std::string_view::npos) return Read::None;
  const size_t b = text.find(BR_OPEN, d + 1);
  if (b == std::string_view::npos) return Read::None;
  const size_t c = text.find(BR_CLOSE, b + 1);
  if (c == std::string_view::npos) return Read::None;
  const std::string_view selector = text.substr(d + 1, b - d - 1);
  unit.substitute.reset();
  unit.parameters.clear();
  const size_t ext = selector.find(NAME_EXT);
  if (ext == std::string_view::npos) {
    unit.name.assign(selector);
  } else {
    unit.name.assign(selector.substr(0, ext));
    const std::string_view sub = selector.substr(ext + 1);
    const size_t colon = sub.find(COLON);
    if (colon == std::string_view::npos)
      unit.substitute = Parameter{std::string(sub), {}};
    else
      unit.substitute = Parameter{std::string(sub.substr(0, colon)), std::string(sub.substr(colon + 1))};
  }
  std::string_view body = text.substr(b + 1, c - b - 1);
  text.remove_prefix(c + 1);
  for (;;) {
    const size_t semi = body.find(SEMICOLON);
    const std::string_view piece = body.substr(0, semi);
    const size_t colon = piece.find(COLON);
    if (colon == std::string_view::npos) {
      error = "CSS cannot parse <b>" + unit.name + "</b> (<b>" + std::string(piece) + "</b>)";
      return Read::Error;
    }
    unit.parameters.push_back({std::string(piece.substr(0, colon)), std::string(piece.substr(colon + 1))});
    // What follows the last ';' is read as a declaration too: "a:b;c:d" gives two, while "a:b;"
    // ends on an empty piece without a colon and returns Error.
    if (semi == std::string_view::npos) break;
    body.remove_prefix(semi + 1);
  }
  return Read::Rule;
}

namespace {
struct ParameterHash {
  size_t operator()(const Parameter& p) const { return p.Hash(); }
};
}  // namespace

bool CssData::Parse(std::string_view text, std::string& error) {
  units.clear();
  byName.clear();
  summaries.clear();
  // The declarations of each unit that was merged into, so that merging a repeated rule drops
  // duplicates in O(1); built only on a unit's first merge.
  std::vector<std::unique_ptr<std::unordered_set<Parameter, ParameterHash>>> seen;
  Unit unit;
  for (;;) {
    const Unit::Read read = Unit::Next(text, unit, error);
    if (read == Unit::Read::None) break;
    if (read == Unit::Read::Error) return false;
    if (!unit.IsCorrect()) continue;
    auto [it, added] = byName.try_emplace(unit.name, units.size());
    if (added) {
      seen.emplace_back();
      // Duplicates within one rule stay, as written.
      units.push_back(std::move(unit));
      unit = Unit();
      continue;
    }
    // A later rule of the same name adds only what is new: {x:1;y:2} followed by {y:2;x:3} leaves
    // x:1, y:2, x:3. The first substitute stays.
    Unit& existing = units[it->second];
    if (!existing.substitute) existing.substitute = unit.substitute;
    auto& set = seen[it->second];
    if (!set)
      set = std::make_unique<std::unordered_set<Parameter, ParameterHash>>(existing.parameters.begin(),
                                                                           existing.parameters.end());
    for (Parameter& p : unit.parameters)
      if (set->insert(p).second) existing.parameters.push_back(std::move(p));
  }
  // Summaries hold pointers to values inside units, so they are taken only after the last merge:
  // appending to a parameter list can move its strings.
  summaries.resize(units.size());
  for (size_t u = 0; u < units.size(); ++u) {
    Summary& s = summaries[u];
    for (const Parameter& p : units[u].parameters) {
      for (size_t d = 0; d < decorationNames.size(); ++d)
        if (p.name == decorationNames[d]) s.lastDecoration[d] = &p.value;
      if (!s.content && p.name == SUBSTITUTE_PARAM_NAME) s.content = &p.value;
    }
  }
  return true;
}

const Unit* CssData::Find(std::string_view name) const {
  auto it = byName.find(std::string(name));
  // The pointer leads into units and is good until the next Parse clears them.
  return it == byName.end() ? nullptr : &units[it->second];
}

}  // namespace tenring
