/*
 * Turns the tags of a policy page into name and parameter lists and back into text. Next finds the
 * first tag and splits it in place through string views, copying only the pieces it keeps.
 */
#include "shell/Tag.h"

namespace tenring {

// Spacing is rebuilt, not remembered: one space goes before each parameter, and one without a
// value comes out as name="". Length() measures this rebuilt text.
std::string Tag::TextForm() const {
  std::string s;
  s += TAG_OPEN;
  if (isEnd) s += TAG_SLASH;
  s += name;
  for (const Parameter& p : parameters) {
    s += SPACE;
    s += p.name;
    s += EQ;
    s += QUOTE;
    s += p.value;
    s += QUOTE;
  }
  s += TAG_CLOSE;
  return s;
}

const std::string* Tag::Find(std::string_view parameterName) const {
  for (const Parameter& p : parameters)
    if (p.name == parameterName) return &p.value;
  return nullptr;
}

namespace {

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == Tag::SPACE) s.remove_prefix(1);
  while (!s.empty() && s.back() == Tag::SPACE) s.remove_suffix(1);
  return s;
}

std::string_view TrimQuotes(std::string_view s) {
  while (!s.empty() && s.front() == Tag::QUOTE) s.remove_prefix(1);
  while (!s.empty() && s.back() == Tag::QUOTE) s.remove_suffix(1);
  return s;
}

}  // namespace

Tag::Scan Tag::Next(std::string_view text, Tag& tag) {
  const size_t i = text.find(TAG_OPEN);
  if (i == std::string_view::npos) return Scan::None;
  const size_t j = text.find(TAG_CLOSE, i + 1);
  if (j == std::string_view::npos) return Scan::Unclosed;
  std::string_view inner = text.substr(i + 1, j - i - 1);
  // The caller may pass the same Tag again, so leftovers are cleared. On None and Unclosed it is
  // returned untouched.
  tag.isEnd = false;
  tag.parameters.clear();
  const size_t space = inner.find(SPACE);
  if (space == std::string_view::npos) {
    tag.name.assign(inner);
    return Scan::Found;
  }
  tag.name.assign(inner.substr(0, space));
  std::string_view rest = inner.substr(space);
  for (;;) {
    rest = TrimSpaces(rest);
    if (rest.empty()) break;
    const size_t eq = rest.find(EQ);
    // A last word without '=' is kept as a name with an empty value, spaces inside it included.
    if (eq == std::string_view::npos) {
      tag.parameters.push_back({std::string(rest), {}});
      break;
    }
    Parameter p{std::string(rest.substr(0, eq)), {}};
    const size_t first = rest.find(QUOTE, eq + 1);
    const size_t second = first == std::string_view::npos ? first : rest.find(QUOTE, first + 1);
    // Without a pair of quotes everything left becomes the value, so the loop ends here.
    if (second == std::string_view::npos) {
      p.value.assign(TrimQuotes(rest.substr(eq + 1)));
      tag.parameters.push_back(std::move(p));
      break;
    }
    // For href="x y" the '=' is at 4 and the quotes at 5 and 9. Four characters from 5 leave out
    // the closing quote, and trimming drops the opening one, giving x y.
    p.value.assign(TrimQuotes(rest.substr(eq + 1, second - eq)));
    tag.parameters.push_back(std::move(p));
    rest.remove_prefix(second + 1);
  }
  return Scan::Found;
}

}  // namespace tenring
