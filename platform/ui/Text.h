#pragma once
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchorNames.h"
#include "platform/ui/text/TextLayout.h"

namespace tr::ui {

// A text laid out in its rectangle (rich-text markup when richText). Its mesh holds exactly 4
// vertices per character of `text` (markup characters as empty quads), so that mesh modifiers
// and link hit tests can find character k at vertices 4k..4k+3. Glyphs come from the shared
// atlas, drawn as alpha coverage.
class Text : public Graphic {
 public:
  enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

  std::string text;
  float fontSize = 32.f;  // pixels of the canvas's reference resolution
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.f;
  bool wrap = true;
  bool richText = true;
  FontStyle fontStyle = FontStyle::Normal;
  // Shrink to fit: the text is drawn at the largest size from fontSize down to resizeTextMinSize
  // (whole pixels) at which it fits its rectangle: no taller than it, and with wrap no word
  // broken across lines (without wrap, no line wider than it).
  bool resizeTextForBestFit = false;
  float resizeTextMinSize = 10.f;

  // The size the last layout used (fontSize unless shrunk to fit).
  float shownFontSize() {
    Mesh();
    return laidFontSize;
  }

  // The vertices of the last layout, in local space (see IMeshModifier), after mesh modifiers;
  // lays the text out first when it changed.
  const std::vector<UIVertex>& GetCharacterVertices() { return Mesh(); }
  float preferredWidth();
  // The height of the text laid out at the current width.
  float preferredHeight();
  int lineCount();

  const Texture* mainTexture() override { return atlas.get(); }
  bool alphaTexture() const override { return true; }
  void Fields(FieldVisitor& f) override;

 protected:
  void PopulateMesh(std::vector<UIVertex>& vertices, const Rect& rect) override;
  bool MeshInputsChanged() override;

 private:
  TextSettings Settings(glm::vec2 rectSize) const;
  bool Fits(const TextSettings& settings, const TextMeshData& data) const;

  std::shared_ptr<Texture> atlas;
  int lastLineCount = 0;
  // The inputs of the last layout.
  std::string laidText;
  TextSettings laidSettings;
  std::uint64_t laidGeneration = 0;
  bool laidOnce = false;
  bool laidBestFit = false;
  float laidMinSize = 0.f;
  float laidFontSize = 0.f;
};

}  // namespace tr::ui

template <>
struct tr::EnumNames<tr::ui::Text::FontStyle> {
  static constexpr std::array names{"Normal", "Bold", "Italic", "BoldAndItalic"};
};
