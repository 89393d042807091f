/*
 * Shared base for the text tests: it lays a string out in one call and reads the resulting quads
 * by code point index. Quad is the common step, as Degenerate and Origin both start from the four
 * vertices it finds.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/TextLayout.h"

namespace tr {

// Quiet log, the default fonts before and after each test, and small helpers to read meshes.
class TextFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    FontLibrary::Instance().Configure(FontLibrary::DefaultFamilies());
  }
  void TearDown() override {
    FontLibrary::Instance().Configure(FontLibrary::DefaultFamilies());
    Log::SetStderr(true);
  }

  static TextSettings Settings(float size = 20.f, glm::vec2 rect = {1000.f, 200.f}) {
    TextSettings s;
    s.fontSize = size;
    s.rectSize = rect;
    return s;
  }
  static TextMeshData Lay(std::string_view text, const TextSettings& s) {
    TextMeshData mesh;
    TextLayout::Layout(text, s, mesh);
    return mesh;
  }
  static const TextVertex* Quad(const TextMeshData& m, int k) {
    // Code point k owns vertices 4k to 4k + 3; at() throws when k is past the end.
    return &m.vertices.at(static_cast<std::size_t>(k) * 4);
  }
  static bool Degenerate(const TextMeshData& m, int k) {
    const TextVertex* q = Quad(m, k);
    return q[0].position == q[1].position && q[0].position == q[2].position && q[0].position == q[3].position;
  }
  // The glyph's pen origin on the baseline, recovered from its quad.
  static glm::vec2 Origin(const TextMeshData& m, int k, char32_t c, const TextSettings& s) {
    const Glyph& g = FontLibrary::Instance().GetGlyph(c, static_cast<int>(s.fontSize), s.bold, s.italic);
    const TextVertex* q = Quad(m, k);
    // Corner 0 is the bottom-left. With bearing.y 15 and height 18 it lies 3 below the baseline,
    // so subtracting 15 - 18 moves back up to it.
    return q[0].position - glm::vec2(g.bearing.x, g.bearing.y - g.size.y);
  }
};

}  // namespace tr
