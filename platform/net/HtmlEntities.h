#pragma once
#include <string>
#include <string_view>

namespace tr::net {

// Decodes the standard HTML character references in text: named ones (the full HTML5 table,
// with the legacy forms that may omit the ";"), decimal and hexadecimal ones, the same way a
// browser reads text content. Invalid code points become U+FFFD. Linear in the text's size.
std::string DecodeHtmlEntities(std::string_view text);

}  // namespace tr::net
