#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/SerialResult.h"

namespace tr {

// Base64 of RFC 4648: the standard alphabet (A-Z a-z 0-9 + /), "=" padding, no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Accepts exactly what Base64Encode produces: a length that is a multiple of 4, only alphabet
// characters, one or two "=" only at the very end, and zero bits in the last character's unused
// low bits. Anything else (whitespace included) is an error naming the offending character offset.
SerialResult<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace tr
