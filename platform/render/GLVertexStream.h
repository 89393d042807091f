#pragma once
#include <epoxy/gl.h>

#include <cstddef>

namespace tr {

// A vertex array over one vertex and one index buffer that are refilled every frame, for vertices
// with a position (2 or 3 floats), a uv and a colour — the layout of UI quads and particles.
template <class Vertex>
void CreateStreamVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo, GLint positionComponents) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // With two position components GL fills in z = 0.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, positionComponents, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

}  // namespace tr
