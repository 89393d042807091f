#pragma once
#include <string>
#include <string_view>

namespace tenring {

// Upper case by fixed rules, the same on every system (ASCII, Latin-1 and Cyrillic letters;
// other scripts as they are). Markup tags ("<" up to the next ">") are copied unchanged, so
// that an upper-cased description keeps its colours.
std::string UpperOutsideMarkup(std::string_view utf8);

}  // namespace tenring
