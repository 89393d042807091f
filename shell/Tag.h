#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tenring {

// One attribute of a tag, or one declaration of a style rule.
struct Parameter {
  static constexpr const char* ID = "id";
  static constexpr const char* TYPE = "type";
  static constexpr const char* CLASS = "class";
  static constexpr const char* HREF = "href";

  std::string name;
  std::string value;

  bool operator==(const Parameter& o) const = default;
  size_t Hash() const { return std::hash<std::string>()(name) * 31 + std::hash<std::string>()(value); }
};

// One tag of a policy page, as the page converter reads it.
struct Tag {
  static constexpr char TAG_OPEN = '<';
  static constexpr char TAG_SLASH = '/';
  static constexpr char TAG_CLOSE = '>';
  static constexpr char SPACE = ' ';
  static constexpr char EQ = '=';
  static constexpr char QUOTE = '"';
  static constexpr const char* DIV = "div";
  static constexpr const char* STYLE = "style";
  static constexpr const char* PARAGRAPH = "p";
  static constexpr const char* SPAN = "span";
  static constexpr const char* HYPERLINK = "a";
  static constexpr const char* LIST = "ul";
  static constexpr const char* LIST_ITEM = "li";

  bool isEnd = false;
  std::string name;
  std::vector<Parameter> parameters;

  // "<name a="x" b="y">", or "</name>" for a closing tag.
  std::string TextForm() const;
  size_t Length() const { return TextForm().size(); }
  bool operator==(const Tag& o) const = default;
  size_t Hash() const {
    const size_t h = std::hash<std::string>()(name);
    return isEnd ? ~h : h;
  }
  // The value of the first parameter called name, if any.
  const std::string* Find(std::string_view parameterName) const;

  enum class Scan { None, Found, Unclosed };
  // Reads the next tag of text without consuming it: None when text holds no '<', Unclosed when a
  // '<' has no '>' after it. A leading '/' stays part of the name (closing tags are only ever
  // looked for by the cutting rule).
  static Scan Next(std::string_view text, Tag& tag);
};

}  // namespace tenring
