/*
 * Resolves rich-text markup into one CharStyle per code point, in two passes over the text. In the
 * first, Parse has ReadTag check each '<' and pairs a closing tag with the innermost open one of
 * its kind. The second walks the text again with a stack of styles that changes at paired tags
 * only. Pairing has to finish first, because an opening tag counts as markup only once its close
 * has been found. The work lists are thread_local, so each thread reuses its own buffers.
 */
#include "platform/ui/text/RichText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tr {

namespace {

enum class TagKind : std::uint8_t { Bold, Italic, Color, Size };

// A well-formed candidate; as long as match is -1 its characters are still plain text.
struct Tag {
  int begin = 0;  // index of '<'
  int end = 0;    // one past '>'
  TagKind kind = TagKind::Bold;
  bool closing = false;
  Color color{1.f};
  float size = 0.f;
  int match = -1;  // index of the matching tag, -1 when unmatched
};

constexpr int MAX_TAG_LENGTH = 48;  // longer candidates are text, keeping the scan linear

char32_t Lower(char32_t c) {
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

// Case is folded in s only, so name has to be given in lower case.
bool NameIs(std::span<const char32_t> s, std::string_view name) {
  if (s.size() != name.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (Lower(s[i]) != static_cast<char32_t>(name[i])) return false;
  return true;
}

int HexDigit(char32_t c) {
  c = Lower(c);
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return -1;
}

// Takes #RRGGBB, #RRGGBBAA or a name from the table, with or without double quotes. #FF8000 gives
// 1, 128/255 and 0, and alpha keeps its preset 1 because only three pairs are read.
std::optional<Color> ParseColor(std::span<const char32_t> v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.subspan(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    v = v.subspan(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    for (std::size_t k = 0; k < v.size() / 2; ++k) {
      const int hi = HexDigit(v[2 * k]), lo = HexDigit(v[2 * k + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels[k] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
  }
  struct Named {
    std::string_view name;
    Color color;
  };
  static const Named NAMES[] = {
      {"black", {0.f, 0.f, 0.f, 1.f}},       {"white", {1.f, 1.f, 1.f, 1.f}},
      {"red", {1.f, 0.f, 0.f, 1.f}},         {"green", {0.f, 0.5f, 0.f, 1.f}},
      {"lime", {0.f, 1.f, 0.f, 1.f}},        {"blue", {0.f, 0.f, 1.f, 1.f}},
      {"yellow", {1.f, 0.92f, 0.016f, 1.f}}, {"cyan", {0.f, 1.f, 1.f, 1.f}},
      {"magenta", {1.f, 0.f, 1.f, 1.f}},     {"grey", {0.5f, 0.5f, 0.5f, 1.f}},
      {"gray", {0.5f, 0.5f, 0.5f, 1.f}},     {"orange", {1.f, 0.65f, 0.f, 1.f}},
      {"purple", {0.5f, 0.f, 0.5f, 1.f}},    {"brown", {0.65f, 0.16f, 0.16f, 1.f}},
  };
  for (const auto& n : NAMES)
    if (NameIs(v, n.name)) return n.color;
  return std::nullopt;
}

// Reads an unsigned decimal digit by digit: for 12.5, value goes 1, 12, then 12 + 5 x 0.1. A sign,
// a unit, a second point or a zero result refuses the tag, while 300 is clamped to 256.
std::optional<float> ParseSize(std::span<const char32_t> v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.subspan(1, v.size() - 2);
  if (v.empty()) return std::nullopt;
  float value = 0.f, scale = 0.f;  // scale > 0 once past the decimal point
  for (char32_t c : v) {
    if (c == '.' && scale == 0.f) {
      scale = 0.1f;
    } else if (c >= '0' && c <= '9') {
      const auto d = static_cast<float>(c - '0');
      if (scale == 0.f) {
        value = value * 10.f + d;
      } else {
        value += d * scale;
        scale *= 0.1f;
      }
      // Stops the value from growing without end while digits keep coming; a size this large is
      // refused, not clamped.
      if (value > 1e6f) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (value <= 0.f) return std::nullopt;
  return std::min(value, RichText::MAX_SIZE);
}

// Reads a tag starting at text[i] == '<'.
std::optional<Tag> ReadTag(std::span<const char32_t> text, int i) {
  const int n = static_cast<int>(text.size());
  int close = -1;
  for (int k = i + 1; k < n && k - i <= MAX_TAG_LENGTH; ++k) {
    // Another '<' ends this candidate. Parse then moves on one character at a time and tries that
    // '<' on its own, so a stray '<' does not swallow the tag after it.
    if (text[k] == '<') return std::nullopt;
    if (text[k] == '>') {
      close = k;
      break;
    }
  }
  if (close < 0) return std::nullopt;
  Tag tag;
  tag.begin = i;
  tag.end = close + 1;
  auto inner = text.subspan(i + 1, close - i - 1);
  if (!inner.empty() && inner[0] == '/') {
    tag.closing = true;
    inner = inner.subspan(1);
  }
  const auto eq = std::find(inner.begin(), inner.end(), U'=');
  const auto name = inner.subspan(0, eq - inner.begin());
  const bool hasValue = eq != inner.end();
  const auto value = hasValue ? inner.subspan(eq - inner.begin() + 1) : inner.subspan(0, 0);
  if (NameIs(name, "b") || NameIs(name, "i")) {
    if (hasValue) return std::nullopt;
    tag.kind = Lower(name[0]) == 'b' ? TagKind::Bold : TagKind::Italic;
  } else if (NameIs(name, "color")) {
    tag.kind = TagKind::Color;
    // A closing tag must not carry a value and an opening one must carry a valid one; otherwise
    // the tag stays text.
    if (tag.closing) {
      if (hasValue) return std::nullopt;
    } else {
      const auto c = hasValue ? ParseColor(value) : std::nullopt;
      if (!c) return std::nullopt;
      tag.color = *c;
    }
  } else if (NameIs(name, "size")) {
    tag.kind = TagKind::Size;
    if (tag.closing) {
      if (hasValue) return std::nullopt;
    } else {
      const auto s = hasValue ? ParseSize(value) : std::nullopt;
      if (!s) return std::nullopt;
      tag.size = *s;
    }
  } else {
    return std::nullopt;
  }
  return tag;
}

}  // namespace

void RichText::Parse(std::span<const char32_t> text, bool rich, const CharStyle& base,
                     std::vector<CharStyle>& out) {
  out.assign(text.size(), base);
  if (!rich) return;

  thread_local std::vector<Tag> tags;
  // Indices into tags of the openings not closed yet, innermost last.
  thread_local std::vector<int> open;
  tags.clear();
  open.clear();
  const int n = static_cast<int>(text.size());
  for (int i = 0; i < n; ++i) {
    if (text[i] != '<') continue;
    auto tag = ReadTag(text, i);
    if (!tag) continue;
    const int index = static_cast<int>(tags.size());
    tags.push_back(*tag);
    if (!tag->closing) {
      open.push_back(index);
    } else {
      // The innermost open tag of the same kind; tags opened after it stay unmatched (text).
      for (int k = static_cast<int>(open.size()) - 1; k >= 0; --k) {
        if (tags[open[k]].kind == tag->kind) {
          tags[open[k]].match = index;
          tags[index].match = open[k];
          // Drops the matched opening and those made inside it, which keeps matched pairs properly
          // nested, as the style stack below needs. With b, i, /b the i stays at -1, and a later
          // /i cannot find it.
          open.resize(k);
          break;
        }
      }
    }
    // The loop's own increment then lands on the character after '>'.
    i = tag->end - 1;
  }
  if (tags.empty()) return;

  // Walk the text with a stack of the styles opened by matched tags.
  thread_local std::vector<CharStyle> stack;
  // The bottom entry is the base style, which applies outside all tags and is never popped.
  stack.assign(1, base);
  std::size_t next = 0;
  while (next < tags.size() && tags[next].match < 0) ++next;
  for (int i = 0; i < n; ++i) {
    if (next < tags.size() && tags[next].begin == i) {
      const Tag& tag = tags[next];
      if (tag.closing) {
        if (stack.size() > 1) stack.pop_back();
      } else {
        // Starts from the enclosing style and changes one property, so nested tags add up and a
        // pop brings back the style before.
        CharStyle s = stack.back();
        switch (tag.kind) {
          case TagKind::Bold:
            s.bold = true;
            break;
          case TagKind::Italic:
            s.italic = true;
            break;
          case TagKind::Color:
            s.color = tag.color;
            break;
          case TagKind::Size:
            s.size = tag.size;
            break;
        }
        stack.push_back(s);
      }
      // A tag's own characters take the style in force after it: the inner one for an opening tag,
      // the outer one for a closing tag. markup is set on the output and not on the stack, or the
      // text that follows would vanish too.
      for (int k = tag.begin; k < tag.end; ++k) {
        out[k] = stack.back();
        out[k].markup = true;
      }
      i = tag.end - 1;
      ++next;
      while (next < tags.size() && tags[next].match < 0) ++next;
      continue;
    }
    out[i] = stack.back();
  }
}

}  // namespace tr
