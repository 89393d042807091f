#include "platform/serial/Base64.h"

#include <array>
#include <cstring>

namespace tr {
namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t INVALID = 0xff;
constexpr std::uint8_t PAD = 0xfe;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& entry : table) entry = INVALID;
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(ALPHABET[i])] = i;
  table['='] = PAD;
  return table;
}
constexpr std::array<std::uint8_t, 256> DECODE = MakeDecodeTable();

// Two output characters per 12 bits of input, so a group of three bytes takes two lookups.
std::array<char, 2 * 4096> MakePairTable() {
  std::array<char, 2 * 4096> table{};
  for (std::size_t i = 0; i < 4096; ++i) {
    table[2 * i] = ALPHABET[i >> 6];
    table[2 * i + 1] = ALPHABET[i & 63];
  }
  return table;
}
const std::array<char, 2 * 4096> PAIRS = MakePairTable();

// A character's six bits already shifted to their place in a group of four, per position; anything
// outside the alphabet (padding included) sets bit 24, which no valid group reaches.
constexpr std::uint32_t BAD = 1u << 24;
std::array<std::array<std::uint32_t, 256>, 4> MakeShiftedTables() {
  std::array<std::array<std::uint32_t, 256>, 4> tables{};
  for (int pos = 0; pos < 4; ++pos) {
    for (std::size_t c = 0; c < 256; ++c) {
      const std::uint8_t v = DECODE[c];
      tables[pos][c] = v < 64 ? std::uint32_t{v} << (18 - 6 * pos) : BAD;
    }
  }
  return tables;
}
const std::array<std::array<std::uint32_t, 256>, 4> SHIFTED = MakeShiftedTables();

std::string CharName(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x21 && u < 0x7f) return std::string("'") + c + "'";
  constexpr char HEX[] = "0123456789abcdef";
  return std::string("byte 0x") + HEX[u >> 4] + HEX[u & 15];
}

SerialError Fail(std::size_t offset, std::string message) {
  return SerialError{offset, std::move(message)};
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  // Sized once and written by index: the save path encodes several kilobytes at a time.
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  char* o = out.data();
  const std::uint8_t* in = bytes.data();
  const std::size_t whole = bytes.size() / 3 * 3;
  for (std::size_t i = 0; i < whole; i += 3, o += 4) {
    const std::uint32_t n = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
    std::memcpy(o, &PAIRS[2 * (n >> 12)], 2);
    std::memcpy(o + 2, &PAIRS[2 * (n & 0xfff)], 2);
  }
  const std::size_t rest = bytes.size() - whole;
  if (rest != 0) {
    std::uint32_t n = std::uint32_t{in[whole]} << 16;
    if (rest == 2) n |= std::uint32_t{in[whole + 1]} << 8;
    o[0] = ALPHABET[n >> 18];
    o[1] = ALPHABET[(n >> 12) & 63];
    if (rest == 2) o[2] = ALPHABET[(n >> 6) & 63];  // the rest stays '='
  }
  return out;
}

namespace {

// The careful character-by-character decoder: used for the tail of the text and to name the
// first offending character once the fast loop has seen one.
SerialResult<std::vector<std::uint8_t>> DecodeFrom(std::string_view text, std::size_t dataChars,
                                                   std::size_t start, std::vector<std::uint8_t>& out) {
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = start; i < dataChars; ++i) {
    const std::uint8_t v = DECODE[static_cast<unsigned char>(text[i])];
    if (v == PAD) return Fail(i, "padding '=' before the end of the Base64 text");
    if (v == INVALID) return Fail(i, CharName(text[i]) + " is not a Base64 character");
    acc = (acc << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(acc >> bits));
      acc &= (1u << bits) - 1;
    }
  }
  if (acc != 0) return Fail(dataChars - 1, "the last Base64 character has non-zero unused bits");
  return std::move(out);
}

}  // namespace

SerialResult<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    return Fail(text.size(),
                "Base64 text has " + std::to_string(text.size()) + " characters; expected a multiple of 4");
  }
  // Padding is allowed only as the last one or two characters.
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t dataChars = text.size() - padding;

  // Whole groups of four characters, none of them padding, go through the fast loop; a group with
  // anything outside the alphabet (PAD and INVALID both have the top bits set) stops it, and the
  // careful loop takes over from that group to report the exact character.
  const std::size_t fastChars = padding == 0 ? text.size() : text.size() - 4;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  out.resize(fastChars / 4 * 3);
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  std::uint8_t* o = out.data();
  std::size_t i = 0;
  for (; i < fastChars; i += 4, o += 3) {
    const std::uint32_t n =
        SHIFTED[0][t[i]] | SHIFTED[1][t[i + 1]] | SHIFTED[2][t[i + 2]] | SHIFTED[3][t[i + 3]];
    if (n & BAD) break;
    o[0] = static_cast<std::uint8_t>(n >> 16);
    o[1] = static_cast<std::uint8_t>(n >> 8);
    o[2] = static_cast<std::uint8_t>(n);
  }
  out.resize(i / 4 * 3);
  return DecodeFrom(text, dataChars, i, out);
}

}  // namespace tr
