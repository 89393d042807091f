#pragma once
#include <epoxy/gl.h>

#include <cstddef>

namespace tr {

// A vertex array over one vertex and one index buffer that are refilled every frame, left bound
// for the caller to lay out its vertices.
inline void CreateStreamBuffers(GLuint& vao, GLuint& vbo, GLuint& ibo) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

// Floats of Vertex at offset, one set per vertex, at an attribute location of the bound array.
template <class Vertex>
void StreamAttribute(GLuint location, GLint components, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(Vertex)),
                        reinterpret_cast<void*>(offset));
}

// The stream vertex array of vertices with a position (2 or 3 floats), a uv and a colour: the
// layout of UI quads and particles. With two position components GL fills in z = 0.
template <class Vertex>
void CreateStreamVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo, GLint positionComponents) {
  CreateStreamBuffers(vao, vbo, ibo);
  StreamAttribute<Vertex>(0, positionComponents, offsetof(Vertex, position));
  StreamAttribute<Vertex>(1, 2, offsetof(Vertex, uv));
  StreamAttribute<Vertex>(2, 4, offsetof(Vertex, color));
  glBindVertexArray(0);
}

}  // namespace tr
