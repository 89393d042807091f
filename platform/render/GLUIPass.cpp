/*
 * Collects the UI's draw lists for a frame, simplifies them and issues them as GL draws. Init
 * comes first, with a current GL context; the programs it is given are kept by pointer and must
 * outlive their use here. Build then fills the lists, the pixel projection and the occluder
 * triangles. DrawOccluders reads the last two before the cameras draw, and Draw reads the lists
 * and the projection after them. Both the occluder test and the drawing round clips through
 * ScissorOf, so they agree on which pixels a clip keeps.
 */
#include "platform/render/GLUIPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include "platform/render/GLVertexStream.h"

namespace tr {

GLUIPass::~GLUIPass() {
  Release();
}

// Zeroing the names makes a second call do nothing, so the destructor may follow an explicit
// Release. While names are held, their GL context must be current.
void GLUIPass::Release() {
  if (vao) glDeleteVertexArrays(1, &vao);
  if (vbo) glDeleteBuffers(1, &vbo);
  if (ibo) glDeleteBuffers(1, &ibo);
  if (occluderVao) glDeleteVertexArrays(1, &occluderVao);
  if (occluderVbo) glDeleteBuffers(1, &occluderVbo);
  vao = vbo = ibo = occluderVao = occluderVbo = 0;
}

void GLUIPass::Init(GLProgram& spriteProgram, GLProgram& plain, GLProgram& occluder) {
  program = &spriteProgram;
  plainProgram = &plain;
  occluderProgram = &occluder;
  CreateStreamVertexArray<UIVertex>(vao, vbo, ibo, 2);
  glGenVertexArrays(1, &occluderVao);
  glGenBuffers(1, &occluderVbo);
  glBindVertexArray(occluderVao);
  glBindBuffer(GL_ARRAY_BUFFER, occluderVbo);
  glEnableVertexAttribArray(0);
  // The attribute remembers occluderVbo, the buffer bound at this moment. Build can therefore
  // refill that buffer without binding the vertex array.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
  glBindVertexArray(0);
}

namespace {
// The scissor rectangle GL gets for a clip, as Draw sets it.
glm::ivec4 ScissorOf(glm::vec4 clip) {
  // The origin is cut down to a whole pixel and the size is rounded: a clip of (10.7, 5.2, 99.6,
  // 20.4) gives (10, 5, 100, 20).
  return {static_cast<int>(clip.x), static_cast<int>(clip.y), static_cast<int>(clip.z + 0.5f),
          static_cast<int>(clip.w + 0.5f)};
}

// A negative width or height means no clip at all, while a size of zero is a clip that shows
// nothing.
bool Clipped(const UIDrawCommand& c) {
  return c.clip.z >= 0.f && c.clip.w >= 0.f;
}
}  // namespace

void GLUIPass::Build(glm::ivec2 targetSize) {
  builtCount = 0;
  occluders.clear();
  pixels = glm::ortho(0.f, static_cast<float>(targetSize.x), 0.f, static_cast<float>(targetSize.y));
  const auto sources = UIDrawSource::Sorted();
  const glm::vec2 size(targetSize);
  for (UIDrawSource* source : sources) {
    if (builtCount == built.size()) built.emplace_back();
    // Taken after the possible emplace_back, which may move the elements and leave an earlier
    // reference dangling.
    Built& b = built[builtCount++];
    b.list.Clear();
    source->BuildDrawList(b.list, size);
    // Dropping comes first: the merge then sees the final textures, and AddOccluders sees vertex
    // alpha that already includes a ramp's.
    DropPlainTextures(b.list);
    MergeDisjointCommands(b.list, b.mergedIndices, b.mergedCommands);
    if (occlusion) AddOccluders(b.list);
  }
  // The buffer may keep an older frame's triangles here, but DrawOccluders checks the vector and
  // draws nothing.
  if (occluders.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, occluderVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(occluders.size() * sizeof(glm::vec2)),
               occluders.data(), GL_STREAM_DRAW);
}

// Searches the lists after DropPlainTextures, so a texture replaced by vertex colours is not
// found. Null matches commands without a texture.
bool GLUIPass::Shows(const Texture* texture) const {
  for (size_t i = 0; i < builtCount; ++i)
    for (const UIDrawCommand& c : built[i].list.commands)
      if (c.texture == texture) return true;
  return false;
}

void GLUIPass::DropPlainTextures(UIDrawList& list) {
  // One flag for each vertex of the list. A quad indexed 0 1 2 0 2 3 meets vertices 0 and 2 twice,
  // and a second tint would turn a factor of 0.5 into 0.25.
  recoloured.assign(list.vertices.size(), false);
  for (UIDrawCommand& c : list.commands) {
    const Texture* t = c.texture;
    if (!t || c.alphaTexture) continue;
    // Clamp is required because colours interpolated between vertices cannot start the ramp again
    // where uv passes 1.
    if (t->ramp && t->wrap == WrapMode::Clamp) {
      const Texture::Ramp& ramp = *t->ramp;
      const size_t end = std::min<size_t>(c.firstIndex + c.indexCount, list.indices.size());
      for (size_t i = c.firstIndex; i < end; ++i) {
        const std::uint32_t v = list.indices[i];
        if (v >= list.vertices.size() || recoloured[v]) continue;
        recoloured[v] = true;
        UIVertex& vertex = list.vertices[v];
        vertex.color = vertex.color * ramp.At(ramp.vertical ? vertex.uv.y : vertex.uv.x);
      }
      c.texture = nullptr;
    } else if (t->IsWhite()) {
      c.texture = nullptr;
    }
  }
}

// A triangle hides what is under it when every texel it shows is opaque and its colour is too
// (the blend then keeps none of the pixel below). Glyphs give coverage, never opaque.
void GLUIPass::AddOccluders(const UIDrawList& list) {
  constexpr float OPAQUE_ALPHA = 254.5f / 255.f;  // rounds to a full byte of alpha
  for (const UIDrawCommand& c : list.commands) {
    if (c.alphaTexture || (c.texture && !c.texture->IsOpaque())) continue;
    const bool clipped = Clipped(c);
    const glm::ivec4 scissor = ScissorOf(c.clip);
    // Corners on the border count as inside. Testing corners is enough, as a rectangle is convex:
    // three corners within it hold the whole triangle.
    const auto inside = [&](glm::vec2 p) {
      return !clipped || (p.x >= static_cast<float>(scissor.x) && p.y >= static_cast<float>(scissor.y) &&
                          p.x <= static_cast<float>(scissor.x + scissor.z) &&
                          p.y <= static_cast<float>(scissor.y + scissor.w));
    };
    const size_t end = std::min<size_t>(c.firstIndex + c.indexCount, list.indices.size());
    for (size_t i = c.firstIndex; i + 3 <= end; i += 3) {
      const UIVertex* v[3];
      bool opaque = true;
      for (int k = 0; k < 3 && opaque; ++k) {
        const std::uint32_t index = list.indices[i + static_cast<size_t>(k)];
        // An index past the vertices disqualifies its triangle instead of reading outside the
        // list.
        opaque = index < list.vertices.size();
        if (!opaque) break;
        v[k] = &list.vertices[index];
        // Clipped triangles count only whole inside their clip, where the scissor cuts nothing.
        opaque = v[k]->color.a >= OPAQUE_ALPHA && inside(v[k]->position);
      }
      if (!opaque) continue;
      for (const UIVertex* p : v) occluders.push_back(p->position);
    }
  }
}

void GLUIPass::DrawOccluders() const {
  if (!occlusion || occluders.empty()) return;
  occluderProgram->Use();
  glUniformMatrix4fv(occluderProgram->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(pixels));
  glBindVertexArray(occluderVao);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // GL writes no depth while the depth test is disabled, so the test is on and GL_ALWAYS lets each
  // fragment through.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthRange(0.0, 0.0);  // nearer than anything a camera draws
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(occluders.size()));
  glDepthRange(0.0, 1.0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glBindVertexArray(0);
}

void GLUIPass::Draw(GLTextureCache& textures) {
  commands = 0;
  if (builtCount == 0) return;
  // With the test off, the nearest depth left by DrawOccluders cannot reject the UI itself. Draw
  // returns with depth test and depth writes still off and blending on; it resets just the scissor
  // test and the vertex array.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour blends by alpha; the target's alpha accumulates coverage, so screenshots stay opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  plainProgram->Use();
  glUniformMatrix4fv(plainProgram->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(pixels));
  program->Use();
  glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(pixels));
  glUniform1i(program->Uniform("uTexture"), 0);
  const GLProgram* inUse = program;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao);
  const int alphaLoc = program->Uniform("uAlphaTexture");
  // llvmpipe validates its state again after any change, so unchanged state is not set again.
  const Texture* bound = nullptr;
  bool anyBound = false;
  // Matches neither 0 nor 1, so the first textured draw sets the uniform.
  int alphaSet = -1;
  glm::vec4 scissor(-1.f);
  glDisable(GL_SCISSOR_TEST);
  // All lists in one store, filled before any draw reads it: llvmpipe makes a buffer's second
  // refill within a frame wait until the draws that read it are shaded.
  std::size_t vertexCount = 0, indexCount = 0;
  // Lays the lists end to end: after a first list of 100 vertices and 150 indices, the second has
  // baseVertex 100 and baseIndex 150.
  for (size_t s = 0; s < builtCount; ++s) {
    Built& b = built[s];
    b.baseVertex = vertexCount;
    b.baseIndex = indexCount;
    vertexCount += b.list.vertices.size();
    indexCount += b.mergedIndices.size();
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(UIVertex)), nullptr,
               GL_STREAM_DRAW);
  // The index buffer needs no bind, since its binding belongs to the vertex array bound above.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)), nullptr,
               GL_STREAM_DRAW);
  for (size_t s = 0; s < builtCount; ++s) {
    const Built& b = built[s];
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b.baseVertex * sizeof(UIVertex)),
                    static_cast<GLsizeiptr>(b.list.vertices.size() * sizeof(UIVertex)),
                    b.list.vertices.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(b.baseIndex * sizeof(std::uint32_t)),
                    static_cast<GLsizeiptr>(b.mergedIndices.size() * sizeof(std::uint32_t)),
                    b.mergedIndices.data());
  }
  for (size_t s = 0; s < builtCount; ++s) {
    const Built& b = built[s];
    anyBound = false;  // building may have changed a texture (new glyphs), which binding uploads
    for (const UIDrawCommand& c : b.mergedCommands) {
      const bool clipped = Clipped(c);
      // Sizes under 0.5 are those ScissorOf rounds to 0.
      if (clipped && (c.clip.z < 0.5f || c.clip.w < 0.5f)) continue;  // clipped to nothing
      const glm::vec4 want = clipped ? c.clip : glm::vec4(-1.f);
      if (want != scissor) {
        if (clipped) {
          if (scissor.z < 0.f) glEnable(GL_SCISSOR_TEST);
          const glm::ivec4 r = ScissorOf(c.clip);
          glScissor(r.x, r.y, r.z, r.w);
        } else {
          glDisable(GL_SCISSOR_TEST);
        }
        scissor = want;
      }
      const bool plain = !c.texture && !c.alphaTexture;
      if (GLProgram* want = plain ? plainProgram : program; want != inUse) {
        want->Use();
        inUse = want;
      }
      if (!plain) {
        // anyBound is needed besides the comparison, because bound starts as null and a null
        // texture would otherwise seem bound already.
        if (!anyBound || c.texture != bound) {
          textures.BindLevelZero(c.texture);
          bound = c.texture;
          anyBound = true;
        }
        if (const int alpha = c.alphaTexture ? 1 : 0; alpha != alphaSet) {
          glUniform1i(alphaLoc, alpha);
          alphaSet = alpha;
        }
      }
      // The offset is in bytes: baseIndex 150 and firstIndex 6 give 156 * 4 = 624. GL adds
      // baseVertex to each index, so lists keep counting their vertices from 0.
      glDrawElementsBaseVertex(
          GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
          reinterpret_cast<void*>((b.baseIndex + static_cast<std::size_t>(c.firstIndex)) *
                                  sizeof(std::uint32_t)),
          static_cast<GLint>(b.baseVertex));
      ++commands;
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace tr
