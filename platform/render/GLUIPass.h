#pragma once
#include <glm/glm.hpp>

#include "platform/render/GLProgram.h"
#include "platform/render/GLTextureCache.h"
#include "platform/render/UIDrawList.h"

namespace tr {

// Draws every UIDrawSource over the cameras' image: pixel coordinates, alpha blending, scissor
// for clip rectangles.
class GLUIPass {
 public:
  GLUIPass() = default;
  ~GLUIPass();
  GLUIPass(const GLUIPass&) = delete;
  GLUIPass& operator=(const GLUIPass&) = delete;

  void Init(GLProgram& spriteProgram);
  void Draw(glm::ivec2 targetSize, GLTextureCache& textures);
  void Release();
  int commandsDrawn() const { return commands; }

 private:
  GLProgram* program = nullptr;
  unsigned vao = 0, vbo = 0, ibo = 0;
  UIDrawList list;
  // The list's commands merged where nothing between them overlaps.
  std::vector<std::uint32_t> mergedIndices;
  std::vector<UIDrawCommand> mergedCommands;
  int commands = 0;
};

}  // namespace tr
