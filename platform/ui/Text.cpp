#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"

namespace tr::ui {
namespace {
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
  return !laidOnce || laidText != text || !SameStyle(laidSettings, Settings(laidSettings.rectSize)) ||
         laidGeneration != TextLayout::AtlasGeneration();
}

void Text::PopulateMesh(std::vector<UIVertex>& out, const Rect& rect) {
  const TextSettings settings = Settings(rect.size());
  TextMeshData data;
  TextLayout::Layout(text, settings, data);
  atlas = data.atlas;
  lastLineCount = data.lineCount;
  laidText = text;
  laidSettings = settings;
  laidGeneration = data.atlasGeneration;
  laidOnce = true;
  out.reserve(data.vertices.size());
  const glm::vec2 origin = rect.min();
  for (const auto& v : data.vertices) out.push_back({v.position + origin, v.uv, v.color});
}

float Text::preferredWidth() {
  return TextLayout::PreferredWidth(text, Settings(rectTransform()->rect().size()));
}

float Text::preferredHeight() {
  TextMeshData data;
  TextLayout::Layout(text, Settings(rectTransform()->rect().size()), data);
  return data.preferredSize.y;
}

int Text::lineCount() {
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
}

}  // namespace tr::ui
