/*
 * Turns the queue's particles into camera-facing quads, built on the CPU each frame and uploaded
 * in one go. Draw first fills the vertices and one range per system, then walks the systems in the
 * same order, setting blend mode and texture for each. Init must run before Draw, as it supplies
 * the program and the buffers. The index buffer follows a fixed pattern, so it is rewritten only
 * when a frame has more quads than it covers.
 */
#include "platform/render/GLParticlePass.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Object.h"
#include "platform/render/GLVertexStream.h"

namespace tr {

GLParticlePass::~GLParticlePass() {
  Release();
}

void GLParticlePass::Release() {
  if (vao) glDeleteVertexArrays(1, &vao);
  if (vbo) glDeleteBuffers(1, &vbo);
  if (ibo) glDeleteBuffers(1, &ibo);
  vao = vbo = ibo = 0;
  // A new index buffer starts empty, so the next Draw must see no capacity and fill it.
  indexCapacity = 0;
}

void GLParticlePass::Init(GLProgram& spriteProgram) {
  program = &spriteProgram;
  CreateStreamVertexArray<Vertex>(vao, vbo, ibo, 3);
}

void GLParticlePass::Draw(const RenderQueue& queue, const Camera& camera, GLTextureCache& textures) {
  drawn = 0;
  if (queue.particles.empty()) return;
  const glm::quat facing = camera.transform().rotation();
  const glm::vec3 right = facing * glm::vec3(1, 0, 0), up = facing * glm::vec3(0, 1, 0);

  // All systems' quads in one buffer; each system draws its own range. Both vectors keep their
  // storage from frame to frame.
  vertices.clear();
  ranges.clear();
  for (ParticleSystem* system : queue.particles) {
    const bool local = system->simulationSpace == ParticleSpace::Local;
    // Local particles have only their centres transformed: the system's scale spreads them apart
    // but does not enlarge the quads.
    const glm::mat4 toWorld = local ? system->transform().localToWorldMatrix() : glm::mat4(1.f);
    const int first = static_cast<int>(vertices.size() / 4);
    for (const Particle& p : system->Particles()) {
      const glm::vec3 c = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.f)) : p.position;
      // Half extents, so a particle of size 2 reaches 1 unit from its centre each way.
      const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
      vertices.push_back({c - r - u, {0, 0}, p.color});
      vertices.push_back({c + r - u, {1, 0}, p.color});
      vertices.push_back({c + r + u, {1, 1}, p.color});
      vertices.push_back({c - r + u, {0, 1}, p.color});
    }
    // Added even for a system without particles, so that ranges[i] stays matched to
    // queue.particles[i].
    ranges.emplace_back(first, static_cast<int>(vertices.size() / 4) - first);
  }
  const int quads = static_cast<int>(vertices.size() / 4);
  if (quads == 0) return;

  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  if (quads > indexCapacity) {
    // Doubled so that a slowly growing count does not rebuild the indices every frame: 100 quads
    // make room for 200, or 1200 indices.
    indexCapacity = quads * 2;
    std::vector<std::uint32_t> idx;
    idx.reserve(static_cast<size_t>(indexCapacity) * 6);
    // Corners go counter-clockwise on screen; culling is off for particles anyway.
    for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(indexCapacity); ++q)
      for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + i);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
  }

  program->Use();
  glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(queue.viewProjection));
  glUniform1i(program->Uniform("uTexture"), 0);
  glUniform1i(program->Uniform("uAlphaTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  // Particles are hidden by nearer geometry but write no depth, so overlapping quads do not cut
  // each other out.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  for (size_t i = 0; i < queue.particles.size(); ++i) {
    auto [first, count] = ranges[i];
    if (count == 0) continue;
    ParticleSystem* system = queue.particles[i];
    if (system->blend == ParticleBlend::Additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    textures.BindLevelZero(system->ResolvedTexture());
    // The offset is in bytes: a range starting at quad 10 skips 10 * 6 * 4 = 240.
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * 6 * sizeof(std::uint32_t)));
    drawn += count;
  }
  // Depth writes go back on because a later depth clear obeys this mask too.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace tr
