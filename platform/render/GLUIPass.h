#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "platform/render/GLProgram.h"
#include "platform/render/GLTextureCache.h"
#include "platform/render/UIDrawList.h"

namespace tr {

// Draws every UIDrawSource over the cameras' image: pixel coordinates, alpha blending, scissor
// for clip rectangles. The lists are built before the cameras draw, so that the cameras can leave
// out the pixels that opaque UI will cover.
class GLUIPass {
 public:
  GLUIPass() = default;
  ~GLUIPass();
  GLUIPass(const GLUIPass&) = delete;
  GLUIPass& operator=(const GLUIPass&) = delete;

  // sprite draws the UI, plain what needs no texture (by vertex colour); occluder (positions only,
  // no colour) writes depth where it will be opaque.
  void Init(GLProgram& spriteProgram, GLProgram& plainProgram, GLProgram& occluderProgram);
  // This frame's draw lists, from every source.
  void Build(glm::ivec2 targetSize);
  // The nearest depth wherever the built UI is opaque, colour untouched: a camera drawn after this
  // (into a depth buffer it has just cleared) shades none of the pixels the UI will hide, as they
  // fail the depth test first. Leaves the depth test and colour writes as a camera expects them.
  void DrawOccluders() const;
  // The built lists, over whatever the cameras drew.
  void Draw(GLTextureCache& textures);
  void Release();
  int commandsDrawn() const { return commands; }
  // Whether the built lists draw this texture.
  bool Shows(const Texture* texture) const;
  // Triangles of opaque UI in the last build (for tests and measurements).
  int occluderTriangles() const { return static_cast<int>(occluders.size() / 3); }
  // Off, the cameras shade what the UI then covers, as they would without this pass.
  bool occlusion = true;

 private:
  // One source's list, with its commands merged where nothing between them overlaps.
  struct Built {
    UIDrawList list;
    std::vector<std::uint32_t> mergedIndices;
    std::vector<UIDrawCommand> mergedCommands;
    std::size_t baseVertex = 0, baseIndex = 0;  // where its vertices and indices start in the frame's buffers
  };
  void AddOccluders(const UIDrawList& list);
  // Commands whose texture adds nothing a vertex colour cannot say (white, or a ramp) lose it.
  void DropPlainTextures(UIDrawList& list);

  GLProgram* program = nullptr;
  GLProgram* plainProgram = nullptr;
  std::vector<bool> recoloured;  // scratch: the vertices DropPlainTextures has tinted
  GLProgram* occluderProgram = nullptr;
  unsigned vao = 0, vbo = 0, ibo = 0;
  unsigned occluderVao = 0, occluderVbo = 0;
  std::vector<Built> built;  // the first builtCount hold this frame's lists; the rest keep their storage
  size_t builtCount = 0;
  std::vector<glm::vec2> occluders;  // triangles, in pixels
  glm::mat4 pixels{1.f};
  int commands = 0;
};

}  // namespace tr
