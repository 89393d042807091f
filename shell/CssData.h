#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shell/Tag.h"

namespace tenring {

// One class rule of a policy page's style sheet: ".name{a:b;c:d}", or a substitution rule
// ".name>li:before{content:"..."}" whose substitute is (li, before).
struct Unit {
  static constexpr char DOT = '.';
  static constexpr char BR_OPEN = '{';
  static constexpr char BR_CLOSE = '}';
  static constexpr char COLON = ':';
  static constexpr char SEMICOLON = ';';
  static constexpr char NAME_EXT = '>';

  std::string name;
  std::optional<Parameter> substitute;
  std::vector<Parameter> parameters;  // declarations, in source order

  bool IsCorrect() const {
    return name.find(BR_OPEN) == std::string::npos && name.find(BR_CLOSE) == std::string::npos;
  }

  enum class Read { None, Rule, Error };
  // Reads the next rule of text and consumes it; on Error, error says which declaration broke.
  static Read Next(std::string_view& text, Unit& unit, std::string& error);
};

// The parsed style sheet of a page. The look-ups the converter makes per element are answered from
// summaries built once per rule, so that a long style sheet or many classes cost linear time.
class CssData {
 public:
  enum Decoration { Bold = 0, Italic = 1 };
  static constexpr std::array<const char*, 2> decorationNames{"font-weight", "font-style"};
  static constexpr std::array<const char*, 2> decorationValues{"700", "italic"};
  static constexpr std::array<std::array<const char*, 2>, 2> decorationTags{
      {{"<b>", "</b>"}, {"<i>", "</i>"}}};
  static constexpr const char* SUBSTITUTE_PARAM_NAME = "content";

  std::vector<Unit> units;

  // Parses a style sheet; false (with the error text) when a declaration has no ':'.
  bool Parse(std::string_view text, std::string& error);
  // The unit called name, or null.
  const Unit* Find(std::string_view name) const;

  struct Summary {
    // The value of the unit's last declaration of each decoration's property.
    std::array<const std::string*, 2> lastDecoration{nullptr, nullptr};
    const std::string* content = nullptr;  // its first "content" declaration
  };
  const Summary& SummaryOf(const Unit& unit) const {
    return summaries[static_cast<size_t>(&unit - units.data())];
  }

 private:
  std::unordered_map<std::string, size_t> byName;
  std::vector<Summary> summaries;
};

}  // namespace tenring
