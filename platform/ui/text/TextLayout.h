#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <vector>
#include "platform/core/Fields.h"  // tr::Color
#include "platform/render/Texture.h"
namespace tr {
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
struct TextSettings {
  float fontSize = 32.f;  // pixels
  Color color{1.f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.f;  // multiple of the font's line height
  bool wrap = true;         // wrap at rectSize.x
  bool richText = true;
  bool bold = false, italic = false;
  glm::vec2 rectSize{100.f, 100.f};  // the layout box, pixels
};
struct TextVertex {
  glm::vec2 position{0.f};
  glm::vec2 uv{0.f};
  Color color{1.f};
};
// Exactly 4 vertices per character (Unicode code point) of the text string, markup characters
// included as degenerate quads, so vertex 4k..4k+3 belong to character k (bottom-left,
// bottom-right, top-right, top-left). Positions are relative to the layout box's bottom-left corner.
struct TextMeshData {
  std::vector<TextVertex> vertices;
  std::shared_ptr<Texture> atlas;  // coverage in alpha; RGB white
  glm::vec2 preferredSize{0.f};    // the laid-out text's width and height
  int lineCount = 0;
  int characterCount = 0;  // code points of the string
  // The atlas generation the UVs were computed for; when TextLayout::AtlasGeneration() differs
  // the atlas grew or was cleared and the text must be laid out again.
  std::uint64_t atlasGeneration = 0;
};
// Lays a UTF-8 string out in its box (main thread only; glyphs come from FontLibrary's shared atlas).
// - Markup (RichText.h) when settings.richText; a tag without its matching close is drawn as text.
// - Lines break at "\n", and with wrap on before a word that would cross rectSize.x (after spaces
//   and tabs, around any Chinese/Japanese/Korean character, inside a word longer than the line).
//   Spaces at a break hang past the edge. Every line holds at least one character, so a box too
//   narrow for a glyph gives one glyph per line.
// - Each line is as tall as its largest character: the first baseline lies one ascender below the
//   top of the text, each next one line height x lineSpacing lower. The text block is aligned in
//   the box on both axes; text larger than the box overflows it rather than being cut.
// - Tabs advance to the next stop of four spaces. Invalid UTF-8 shows U+FFFD.
// - A character's colour is its markup colour times settings.color.
// - Markup, spaces, line breaks and control characters give degenerate quads at the pen position;
//   markup at the position where the next character starts, so a range of vertices covering a
//   tagged span (a link) begins on the line where its text is drawn.
class TextLayout {
 public:
  static void Layout(std::string_view utf8, const TextSettings& settings, TextMeshData& out);
  // The widest line without wrapping (explicit line breaks still apply).
  static float PreferredWidth(std::string_view utf8, const TextSettings& settings);
  static std::uint64_t AtlasGeneration();
};
}  // namespace tr
