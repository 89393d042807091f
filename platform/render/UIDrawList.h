#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace tr {

// What a canvas hands the renderer each frame: textured, tinted triangles in screen pixels
// (origin bottom left), drawn in order after every camera.
struct UIVertex {
  glm::vec2 position{0.f};
  glm::vec2 uv{0.f};
  Color color{1.f};
};

struct UIDrawCommand {
  const Texture* texture = nullptr;  // nullptr draws untextured (white)
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  glm::vec4 clip{0.f, 0.f, -1.f, -1.f};  // x, y, width, height in pixels; a negative size clips nothing
  bool alphaTexture = false;             // the texture holds coverage in alpha only (glyphs)
};

struct UIDrawList {
  std::vector<UIVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UIDrawCommand> commands;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  // Appends a quad (corners in order bottom-left, bottom-right, top-right, top-left), merging it
  // into the last command when texture and clip match.
  void AddQuad(const UIVertex (&corners)[4], const Texture* texture, glm::vec4 clip,
               bool alphaTexture = false) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const auto& v : corners) vertices.push_back(v);
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    if (commands.empty() || commands.back().texture != texture || commands.back().clip != clip ||
        commands.back().alphaTexture != alphaTexture)
      commands.push_back({texture, static_cast<std::uint32_t>(indices.size() - 6), 0, clip, alphaTexture});
    commands.back().indexCount += 6;
  }
};

// The list's commands regrouped into as few as their overlaps allow: a command joins an earlier
// one with the same texture, clip and mode when nothing drawn between them overlaps it, so the
// blended result is the same and llvmpipe, which pays for every draw call, gets fewer. Commands
// out of the index range are left out. indices and commands are overwritten.
void MergeDisjointCommands(const UIDrawList& list, std::vector<std::uint32_t>& indices,
                           std::vector<UIDrawCommand>& commands);

// A canvas (or anything else drawn over the 3D view). Sources register while enabled; the
// renderer draws them in ascending sortingOrder, then registration order.
class UIDrawSource {
 public:
  virtual ~UIDrawSource();
  virtual void BuildDrawList(UIDrawList& list, glm::vec2 screenSize) = 0;
  virtual int sortingOrder() const { return 0; }

  static void Register(UIDrawSource* source);
  static void Unregister(UIDrawSource* source);
  // Registered sources, sorted for drawing.
  static std::vector<UIDrawSource*> Sorted();
};

}  // namespace tr
