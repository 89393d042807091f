#pragma once
#include <span>
#include <vector>

#include "platform/core/Fields.h"

namespace tr {

// How one character of a text is drawn once its markup is resolved.
struct CharStyle {
  bool markup = false;  // part of a tag: drawn as nothing
  bool bold = false;
  bool italic = false;
  float size = 32.f;  // pixels
  Color color{1.f};   // from <color>, not yet multiplied by the text's own colour
};

// The rich-text markup of UI texts:
//   <b>…</b>  <i>…</i>  <color=#RRGGBB>…</color>  <color=#RRGGBBAA>…</color>  <color=red>…</color>
//   <size=N>…</size> (N in pixels)
// Tag names are case-insensitive (texts shown in upper case keep their markup) and tags nest.
// A tag counts only when it is well formed and closed by its matching tag: an opening tag
// without its close, a close without its opening tag, an unknown tag or a tag cut off by the end
// of the string is drawn as plain text. A close ends the innermost open tag of its name; tags
// opened inside it and still unclosed are drawn as text.
class RichText {
 public:
  // One style per code point. With rich off every character is plain text in the base style.
  static void Parse(std::span<const char32_t> text, bool rich, const CharStyle& base,
                    std::vector<CharStyle>& out);

  static constexpr float MAX_SIZE = 256.f;  // larger <size> values are clamped
};

}  // namespace tr
