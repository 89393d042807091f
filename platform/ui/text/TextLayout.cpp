/*
 * Turns a UTF-8 string into four vertices per code point, placed in a box. Shape decodes the text,
 * resolves its markup and fetches the glyphs; BreakLines then sets pen positions and line ranges;
 * Layout stacks the lines, aligns the block and writes the quads. PreferredWidth runs the first
 * two steps only, with wrapping off. The steps share one scratch buffer per thread, and each
 * relies on what the one before left there. Fetching may grow or clear the shared atlas, so UVs
 * are computed only after all glyphs are in.
 */
#include "platform/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Utf8.h"
#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/RichText.h"

namespace tr {

namespace {

enum class Kind : std::uint8_t { Markup, Glyph, Space, Tab, Newline, Invisible };

struct Item {
  Glyph glyph;
  float x = 0.f;  // pen position on its line, kerning applied
  int px = 0;
  int epoch = 0;  // the font library's reset count when the glyph was fetched
  Kind kind = Kind::Glyph;
  bool cjk = false;
};

// Covers begin up to, but not including, end. Each line starts where the previous one stopped, so
// together they cover the whole text.
struct Line {
  int begin = 0;
  int end = 0;
  float width = 0.f;   // up to the last visible glyph (trailing spaces hang over)
  float penEnd = 0.f;  // pen after the line's last character
};

// Work buffers kept between calls. text, styles, items and origins share one index, that of the
// code point, which is also the number of its quad in the mesh.
struct Scratch {
  std::vector<char32_t> text;
  std::vector<CharStyle> styles;
  std::vector<Item> items;
  std::vector<Line> lines;
  std::vector<glm::vec2> origins;
};

constexpr float WRAP_TOLERANCE = 0.01f;
constexpr int TAB_SPACES = 4;

// Scripts written without spaces: a line may break before or after any of their characters.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Newline and tab are tested before the general control range, which would hide them. A carriage
// return falls into that range, so "\r\n" breaks once. A no-break space (U+00A0) is not listed as
// a space: it counts as a glyph and offers no line break.
Kind Classify(char32_t c) {
  if (c == '\n') return Kind::Newline;
  if (c == '\t') return Kind::Tab;
  if (c == ' ' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A)) return Kind::Space;
  if (c < 0x20 || c == 0x7F || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF)
    return Kind::Invisible;
  return Kind::Glyph;
}

// Rounds to whole pixels and keeps the result in 1 to 256; fontSize from the settings meets no
// other limit on its way here.
int PixelSize(float size) {
  return std::clamp(static_cast<int>(std::lround(size)), 1, 256);
}

Glyph Fetch(char32_t c, Kind kind, int px, const CharStyle& style) {
  FontLibrary& lib = FontLibrary::Instance();
  switch (kind) {
    case Kind::Glyph:
    case Kind::Space:
      return lib.GetGlyph(c, px, style.bold, style.italic);
    case Kind::Tab:
      return lib.GetGlyph(U' ', px, style.bold, style.italic);  // tab stops count in spaces
    default:
      return {};
  }
}

// Decodes, resolves markup and fetches every glyph.
void Shape(std::string_view utf8, const TextSettings& settings, Scratch& s) {
  FontLibrary& lib = FontLibrary::Instance();
  Utf8::Decode(utf8, s.text);
  CharStyle base;
  base.size = settings.fontSize;
  base.bold = settings.bold;
  base.italic = settings.italic;
  RichText::Parse(s.text, settings.richText, base, s.styles);
  const std::size_t n = s.text.size();
  s.items.resize(n);
  const int epoch = lib.resetCount();
  bool stale = false;
  for (std::size_t i = 0; i < n; ++i) {
    const CharStyle& style = s.styles[i];
    Item& item = s.items[i];
    item.px = PixelSize(style.size);
    item.x = 0.f;
    const char32_t c = s.text[i];
    item.kind = style.markup ? Kind::Markup : Classify(c);
    item.cjk = !style.markup && IsCjk(c);
    item.glyph = Fetch(c, item.kind, item.px, style);
    // Read after the fetch, so a glyph whose own fetch caused the reset counts as current.
    item.epoch = lib.resetCount();
    stale = stale || item.epoch != epoch;
  }
  // A full atlas was cleared on the way: glyphs fetched before that point at overwritten pixels.
  // Fetch them again; a text that alone needs more than the whole atlas keeps some blank.
  for (int attempt = 0; stale && attempt < 2; ++attempt) {
    const int latest = lib.resetCount();
    for (std::size_t i = 0; i < n; ++i) {
      Item& item = s.items[i];
      if (item.epoch == latest) continue;
      item.glyph = Fetch(s.text[i], item.kind, item.px, s.styles[i]);
      item.epoch = lib.resetCount();
    }
    stale = false;
    // Fetching again can cause another reset, which outdates items already passed, so all of them
    // are checked once more.
    for (const Item& item : s.items) stale = stale || item.epoch != lib.resetCount();
  }
  // Glyphs still out of date would show other glyphs' pixels. A zero size blanks them, while their
  // advance keeps the spacing.
  if (stale) {
    for (Item& item : s.items)
      if (item.epoch != lib.resetCount()) item.glyph.size = glm::vec2(0.f);
  }
}

// Greedy line breaking; fills s.lines and each item's pen position. Returns the widest line.
float BreakLines(const TextSettings& settings, bool wrap, Scratch& s) {
  FontLibrary& lib = FontLibrary::Instance();
  const int n = static_cast<int>(s.items.size());
  // The tolerance lets a box exactly as wide as its text hold it despite float rounding.
  const float maxWidth = settings.rectSize.x + WRAP_TOLERANCE;
  s.lines.clear();
  float widest = 0.f;
  int i = 0;
  bool openLine = n > 0;  // a line is pending (the start, or after a trailing newline)
  while (i < n || openLine) {
    Line line;
    line.begin = i;
    float x = 0.f, content = 0.f;
    int prev = -1;     // the line's last character other than markup
    int breakAt = -1;  // where the line may end, the latest opportunity
    float breakWidth = 0.f;
    int j = i;
    bool hardBreak = false;
    for (; j < n; ++j) {
      Item& it = s.items[j];
      if (it.kind == Kind::Markup || it.kind == Kind::Invisible) {
        it.x = x;
        continue;
      }
      if (it.kind == Kind::Newline) {
        it.x = x;
        ++j;
        hardBreak = true;
        break;
      }
      if (prev >= 0) {
        const Item& p = s.items[prev];
        // breakWidth takes content, not x, so spaces before the break do not count towards the
        // line's width.
        if (p.kind == Kind::Space || p.kind == Kind::Tab || p.cjk || it.cjk) {
          breakAt = prev + 1;  // markup between the two moves with the second
          breakWidth = content;
        }
      }
      float advance = it.glyph.advance;
      float kern = 0.f;
      if (it.kind == Kind::Tab) {
        // With a space advance of 8 the stops lie 32 apart: from x = 40 the tab advances 24, to
        // 64. The small term makes an x just short of a stop through rounding count as on it.
        const float stop = TAB_SPACES * it.glyph.advance;
        advance = stop > 0.f ? (std::floor(x / stop + 1e-4f) + 1.f) * stop - x : 0.f;
      } else if (prev >= 0 && s.items[prev].px == it.px && s.items[prev].kind != Kind::Tab) {
        kern = lib.Kerning(s.items[prev].glyph, it.glyph, it.px);
      }
      // Only visible glyphs wrap; spaces hang over the edge. The test on prev gives every line at
      // least one character, without which a box narrower than a glyph would loop forever.
      if (wrap && it.kind == Kind::Glyph && prev >= 0 && x + kern + advance > maxWidth) {
        // Example: "ab cd" with advances of 10 in a width of 45. The d would end at 50, so j goes
        // back from 4 to 3 and the line keeps width 20; c is placed again on the next line.
        if (breakAt > i) {
          j = breakAt;
          content = breakWidth;
        } else {
          j = prev + 1;  // one word longer than the line: break inside it
        }
        break;
      }
      it.x = x + kern;
      x += kern + advance;
      if (it.kind == Kind::Glyph) content = x;
      prev = j;
    }
    line.end = j;
    line.width = content;
    line.penEnd = x;
    s.lines.push_back(line);
    widest = std::max(widest, content);
    // "a\n" ends with a newline at the end of the text, so one more, empty line follows. Empty
    // text gives no line at all.
    openLine = hardBreak && j == n;
    i = j;
  }
  return widest;
}

// The share of the free width that goes to the left of a line: a line of 60 in a box of 100 starts
// at 0, 20 or 40.
float HorizontalFactor(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return 1.f;
    default:
      return 0.f;
  }
}

float VerticalFactor(TextAnchor a) {  // 0 upper, 0.5 middle, 1 lower
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return 1.f;
    default:
      return 0.f;
  }
}

// Each call overwrites what the last one left on this thread, so results must be copied out before
// the next.
Scratch& TheScratch() {
  thread_local Scratch scratch;
  return scratch;
}

}  // namespace

std::uint64_t TextLayout::AtlasGeneration() {
  return FontLibrary::Instance().atlas().generation();
}

float TextLayout::PreferredWidth(std::string_view utf8, const TextSettings& settings) {
  Scratch& s = TheScratch();
  Shape(utf8, settings, s);
  // With wrap false rectSize has no effect on the result.
  const float width = BreakLines(settings, false, s);
  FontLibrary::Instance().atlas().Flush();
  return width;
}

void TextLayout::Layout(std::string_view utf8, const TextSettings& settings, TextMeshData& out) {
  FontLibrary& lib = FontLibrary::Instance();
  Scratch& s = TheScratch();
  Shape(utf8, settings, s);
  const float widest = BreakLines(settings, settings.wrap, s);
  const int n = static_cast<int>(s.items.size());

  // Vertical metrics per line from its largest character; baselines from the top down.
  const int lineCount = static_cast<int>(s.lines.size());
  s.origins.resize(n);
  thread_local std::vector<float> baselines;
  baselines.assign(lineCount, 0.f);
  float y = 0.f, height = 0.f;
  for (int l = 0; l < lineCount; ++l) {
    const Line& line = s.lines[l];
    int px = 0;
    for (int k = line.begin; k < line.end; ++k)
      if (s.items[k].kind != Kind::Markup) px = std::max(px, s.items[k].px);
    // A line of markup alone takes the size of its first tag character; the empty line after a
    // final newline takes that of the newline.
    if (px == 0)
      px = line.begin < n ? s.items[line.begin].px
                          : (n > 0 ? s.items[n - 1].px : PixelSize(settings.fontSize));
    const FontMetrics m = lib.Metrics(px);
    // y runs downwards from 0 at the top of the text. With ascender 24, descender -8 and line
    // height 36, two lines have baselines at -24 and -60, and height is 60 + 8 = 68.
    y -= l == 0 ? m.ascender : m.lineHeight * settings.lineSpacing;
    baselines[l] = y;
    height = -y - m.descender;
  }
  // For a height of 68 in a box of 100, top is 100, 84 or 68 for upper, middle and lower. Taller
  // text makes the difference negative and sticks out, on both sides when centred.
  const float top = settings.rectSize.y - (settings.rectSize.y - height) * VerticalFactor(settings.alignment);
  const float hFactor = HorizontalFactor(settings.alignment);

  // resize keeps old vertices, so the loops below have to write all four for every character,
  // drawn or not.
  out.vertices.resize(static_cast<std::size_t>(n) * 4);
  GlyphAtlas& atlas = lib.atlas();
  // Read after Shape, since the atlas may have doubled meanwhile: pixel 64 is UV 0.125 at a side
  // of 512 but 0.0625 at 1024.
  const glm::vec2 texel{1.f / static_cast<float>(atlas.width()), 1.f / static_cast<float>(atlas.height())};
  glm::vec2 end{0.f, top};
  for (int l = 0; l < lineCount; ++l) {
    const Line& line = s.lines[l];
    const float left = (settings.rectSize.x - line.width) * hFactor;
    const float baseline = top + baselines[l];
    for (int k = line.begin; k < line.end; ++k) {
      const Item& it = s.items[k];
      const glm::vec2 origin{left + it.x, baseline};
      s.origins[k] = origin;
      if (it.kind == Kind::Markup) continue;
      const Color color = s.styles[k].color * settings.color;
      TextVertex* v = &out.vertices[static_cast<std::size_t>(k) * 4];
      if (it.glyph.size.x > 0.f) {
        // bearing.y is the glyph's top above the baseline. A bearing of (1, 18) and a size of (10,
        // 20) put the bottom edge 2 below it.
        const glm::vec2 p0 = origin + glm::vec2(it.glyph.bearing.x, it.glyph.bearing.y - it.glyph.size.y);
        const glm::vec2 p1 = p0 + it.glyph.size;
        const glm::vec2 uv0 = glm::vec2(it.glyph.atlasPos) * texel;
        const glm::vec2 uv1 = (glm::vec2(it.glyph.atlasPos) + it.glyph.size) * texel;
        v[0] = {p0, uv0, color};
        v[1] = {{p1.x, p0.y}, {uv1.x, uv0.y}, color};
        v[2] = {p1, uv1, color};
        v[3] = {{p0.x, p1.y}, {uv0.x, uv1.y}, color};
      } else {
        for (int c = 0; c < 4; ++c) v[c] = {origin, glm::vec2(0.f), color};
      }
    }
    // Only the last line's value outlives the loop; markup at the very end of the text is placed
    // there.
    end = {left + line.penEnd, baseline};
  }
  // Markup sits where the next character starts, so ranges of vertices (links) begin and end
  // on the right line.
  glm::vec2 next = end;
  for (int k = n - 1; k >= 0; --k) {
    if (s.items[k].kind != Kind::Markup) {
      next = s.origins[k];
      continue;
    }
    const Color color = s.styles[k].color * settings.color;
    TextVertex* v = &out.vertices[static_cast<std::size_t>(k) * 4];
    for (int c = 0; c < 4; ++c) v[c] = {next, glm::vec2(0.f), color};
  }

  // Glyphs added by Shape reach the texture here, before the mesh that samples them is handed out.
  atlas.Flush();
  out.atlas = atlas.texture();
  out.atlasGeneration = atlas.generation();
  out.preferredSize = {widest, lineCount > 0 ? height : 0.f};
  out.lineCount = lineCount;
  out.characterCount = n;
}

}  // namespace tr
