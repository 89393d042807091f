/*
 * Turns a string and its style into quads and remembers the inputs it used. PopulateMesh lays the
 * text out, shrinks the font when best fit asks for it, then records text, style and atlas
 * generation. MeshInputsChanged compares those records with the current fields, so a new field
 * that affects the layout belongs in both. The preferred sizes are measured separately and leave
 * the records alone.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace tr::ui {
namespace {
// rectSize is left out, so a resized rectangle does not count as a change of style.
bool SameStyle(const TextSettings& a, const TextSettings& b) {
  return a.fontSize == b.fontSize && a.color == b.color && a.alignment == b.alignment &&
         a.lineSpacing == b.lineSpacing && a.wrap == b.wrap && a.richText == b.richText && a.bold == b.bold &&
         a.italic == b.italic;
}
}  // namespace

TextSettings Text::Settings(glm::vec2 rectSize) const {
  TextSettings s;
  s.fontSize = fontSize;
  s.color = color;
  s.alignment = alignment;
  s.lineSpacing = lineSpacing;
  s.wrap = wrap;
  s.richText = richText;
  s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  s.rectSize = rectSize;
  return s;
}

bool Text::MeshInputsChanged() {
  // The stored uvs may be wrong once the atlas generation has moved, even if no field changed.
  return !laidOnce || laidText != text || !SameStyle(laidSettings, Settings(laidSettings.rectSize)) ||
         laidGeneration != TextLayout::AtlasGeneration() || laidBestFit != resizeTextForBestFit ||
         laidMinSize != resizeTextMinSize;
}

namespace {
// The text with a line break at every space and after every character of three or four UTF-8
// bytes (CJK and the like, which may break anywhere), so that its widest line is its widest
// unbreakable word.
std::string OneWordPerLine(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == ' ' || c == '\t') {
      out += '\n';
      continue;
    }
    out += static_cast<char>(c);
    // Lead bytes 0xE0 to 0xEF start three-byte characters and 0xF0 to 0xF4 four-byte ones; the
    // rest need no break after them.
    if (c < 0xE0 || c > 0xF4) continue;
    const std::size_t length = c < 0xF0 ? 3 : 4;
    // Stops at the end or at a byte that is no continuation, so a cut-off character cannot swallow
    // the next one.
    for (std::size_t k = 1; k < length && i + 1 < utf8.size() && (utf8[i + 1] & 0xC0) == 0x80; ++k)
      out += utf8[++i];
    out += '\n';
  }
  return out;
}
}  // namespace

bool Text::Fits(const TextSettings& settings, const TextMeshData& data) const {
  constexpr float SLACK = 0.5f;  // rounding of glyph metrics
  if (data.preferredSize.y > settings.rectSize.y + SLACK) return false;
  if (!settings.wrap) return data.preferredSize.x <= settings.rectSize.x + SLACK;
  // With wrap, the laid-out width does not show whether a word was broken, so the widest word is
  // measured by itself.
  return TextLayout::PreferredWidth(OneWordPerLine(text), settings) <= settings.rectSize.x + SLACK;
}

void Text::PopulateMesh(std::vector<UIVertex>& out, const Rect& rect) {
  TextSettings settings = Settings(rect.size());
  // Has to be stored before fitting lowers fontSize: a stored 20 against an authored 32 would
  // count as a change every time.
  laidSettings = settings;  // the authored inputs, to compare with next time
  TextMeshData data;
  TextLayout::Layout(text, settings, data);
  if (resizeTextForBestFit && !Fits(settings, data)) {
    // The largest whole size that fits, by bisection; the smallest allowed when none does.
    int lo = static_cast<int>(std::ceil(std::max(1.f, resizeTextMinSize)));
    // With fontSize 32 and a minimum of 10 the search covers 10 to 31, as 32 has just failed; mid
    // is 20 first, then 26 if 20 fits.
    int hi = static_cast<int>(std::floor(settings.fontSize)) - 1;
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      TextSettings trial = settings;
      trial.fontSize = static_cast<float>(mid);
      TextMeshData probe;
      TextLayout::Layout(text, trial, probe);
      if (Fits(trial, probe)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    // A minimum above fontSize must not enlarge the text: with fontSize 8 and a minimum of 10 the
    // loop does not run, best is 10 and 8 is kept.
    settings.fontSize = std::min(settings.fontSize, static_cast<float>(best));
    data = TextMeshData{};
    TextLayout::Layout(text, settings, data);
  }
  atlas = data.atlas;
  lastLineCount = data.lineCount;
  laidText = text;
  laidFontSize = settings.fontSize;
  laidBestFit = resizeTextForBestFit;
  laidMinSize = resizeTextMinSize;
  laidGeneration = data.atlasGeneration;
  laidOnce = true;
  out.reserve(data.vertices.size());
  const glm::vec2 origin = rect.min();
  for (const auto& v : data.vertices) out.push_back({v.position + origin, v.uv, v.color});
}

float Text::preferredWidth() {
  return TextLayout::PreferredWidth(text, Settings(rectTransform()->rect().size()));
}

// Measures at the authored fontSize, even when best fit draws the text smaller.
float Text::preferredHeight() {
  TextMeshData data;
  TextLayout::Layout(text, Settings(rectTransform()->rect().size()), data);
  return data.preferredSize.y;
}

int Text::lineCount() {
  // Brings the layout up to date first, as the count is written there.
  Mesh();
  return lastLineCount;
}

void Text::Fields(FieldVisitor& f) {
  f("text", text);
  Graphic::Fields(f);
  f("fontSize", fontSize);
  f("alignment", alignment);
  f("lineSpacing", lineSpacing);
  f("wrap", wrap);
  f("richText", richText);
  f("fontStyle", fontStyle);
  f("resizeTextForBestFit", resizeTextForBestFit);
  f("resizeTextMinSize", resizeTextMinSize);
}

}  // namespace tr::ui
