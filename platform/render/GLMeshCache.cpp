/*
 * Keeps one vertex array with vertex and index buffers for each mesh, keyed by the mesh's address.
 * Bind uploads on first use or when the version differs, and otherwise just rebinds. Each entry
 * holds its mesh weakly, so the cache keeps no mesh alive, and Sweep deletes the buffers of those
 * that have expired. The calls that delete or upload need the GL context current.
 */
#include "platform/render/GLMeshCache.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace tr {

GLMeshCache::~GLMeshCache() {
  Release();
}

void GLMeshCache::Free(Entry& e) {
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  if (e.vbo) glDeleteBuffers(1, &e.vbo);
  if (e.ibo) glDeleteBuffers(1, &e.ibo);
  // Zeroed names make a second Free harmless and tell Bind to generate new ones.
  e.vao = e.vbo = e.ibo = 0;
}

void GLMeshCache::Release() {
  for (auto& [m, e] : entries) Free(e);
  entries.clear();
}

void GLMeshCache::Sweep() {
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second);
      // erase returns the next entry, so the loop advances by itself only when nothing was
      // removed.
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

int GLMeshCache::Bind(const std::shared_ptr<Mesh>& mesh) {
  Entry& e = entries[mesh.get()];
  // A new mesh at the address of a freed one must not inherit its buffers.
  if (e.mesh.lock() != mesh) {
    Free(e);
    e = Entry{};
    e.mesh = mesh;
  }
  if (e.vao && e.version == mesh->version()) {
    glBindVertexArray(e.vao);
    return e.count;
  }
  if (!e.vao) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
  }
  glBindVertexArray(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so that must be bound first; a later
  // glBindVertexArray then brings the indices with it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  e.version = mesh->version();
  e.count = static_cast<int>(mesh->indices.size());
  return e.count;
}

}  // namespace tr
