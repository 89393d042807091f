#include "platform/render/GLUIPass.h"

#include <epoxy/gl.h>

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include "platform/render/GLVertexStream.h"

namespace tr {

GLUIPass::~GLUIPass() {
  Release();
}

void GLUIPass::Release() {
  if (vao) glDeleteVertexArrays(1, &vao);
  if (vbo) glDeleteBuffers(1, &vbo);
  if (ibo) glDeleteBuffers(1, &ibo);
  vao = vbo = ibo = 0;
}

void GLUIPass::Init(GLProgram& spriteProgram) {
  program = &spriteProgram;
  CreateStreamVertexArray<UIVertex>(vao, vbo, ibo, 2);
}

void GLUIPass::Draw(glm::ivec2 targetSize, GLTextureCache& textures) {
  commands = 0;
  const auto sources = UIDrawSource::Sorted();
  if (sources.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour blends by alpha; the target's alpha accumulates coverage, so screenshots stay opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program->Use();
  const glm::mat4 pixels =
      glm::ortho(0.f, static_cast<float>(targetSize.x), 0.f, static_cast<float>(targetSize.y));
  glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(pixels));
  glUniform1i(program->Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao);
  const int alphaLoc = program->Uniform("uAlphaTexture");
  const glm::vec2 size(targetSize);
  // llvmpipe validates its state again after any change, so unchanged state is not set again.
  const Texture* bound = nullptr;
  bool anyBound = false;
  int alphaSet = -1;
  glm::vec4 scissor(-1.f);
  glDisable(GL_SCISSOR_TEST);
  for (UIDrawSource* source : sources) {
    list.Clear();
    source->BuildDrawList(list, size);
    anyBound = false;  // building may have changed a texture (new glyphs), which binding uploads
    MergeDisjointCommands(list, mergedIndices, mergedCommands);
    if (mergedCommands.empty()) continue;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UIVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mergedIndices.size() * sizeof(std::uint32_t)), mergedIndices.data(),
                 GL_STREAM_DRAW);
    for (const UIDrawCommand& c : mergedCommands) {
      const bool clipped = c.clip.z >= 0.f && c.clip.w >= 0.f;
      if (clipped && (c.clip.z < 0.5f || c.clip.w < 0.5f)) continue;  // clipped to nothing
      const glm::vec4 want = clipped ? c.clip : glm::vec4(-1.f);
      if (want != scissor) {
        if (clipped) {
          if (scissor.z < 0.f) glEnable(GL_SCISSOR_TEST);
          glScissor(static_cast<GLint>(c.clip.x), static_cast<GLint>(c.clip.y),
                    static_cast<GLsizei>(c.clip.z + 0.5f), static_cast<GLsizei>(c.clip.w + 0.5f));
        } else {
          glDisable(GL_SCISSOR_TEST);
        }
        scissor = want;
      }
      if (!anyBound || c.texture != bound) {
        textures.Bind(c.texture);
        bound = c.texture;
        anyBound = true;
      }
      if (const int alpha = c.alphaTexture ? 1 : 0; alpha != alphaSet) {
        glUniform1i(alphaLoc, alpha);
        alphaSet = alpha;
      }
      glDrawElements(
          GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
          reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
      ++commands;
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace tr
