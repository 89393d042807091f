#pragma once
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GLProgram.h"
#include "platform/render/GLTextureCache.h"
#include "platform/render/RenderQueue.h"

namespace tr {

// Camera-facing quads of the particle systems a camera sees, one draw per system.
class GLParticlePass {
 public:
  GLParticlePass() = default;
  ~GLParticlePass();
  GLParticlePass(const GLParticlePass&) = delete;
  GLParticlePass& operator=(const GLParticlePass&) = delete;

  void Init(GLProgram& spriteProgram);
  void Draw(const RenderQueue& queue, const Camera& camera, GLTextureCache& textures);
  void Release();
  int particlesDrawn() const { return drawn; }

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  GLProgram* program = nullptr;
  unsigned vao = 0, vbo = 0, ibo = 0;
  int indexCapacity = 0;  // quads the index buffer covers
  std::vector<Vertex> vertices;
  std::vector<std::pair<int, int>> ranges;  // per system: first quad, quad count
  int drawn = 0;
};

}  // namespace tr
