#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"

namespace tr {

// Vertex arrays of meshes, uploaded on first draw and after Mesh::MarkChanged; entries of meshes
// that are gone are freed by Sweep.
class GLMeshCache {
 public:
  GLMeshCache() = default;
  ~GLMeshCache();
  GLMeshCache(const GLMeshCache&) = delete;
  GLMeshCache& operator=(const GLMeshCache&) = delete;

  // Binds the mesh's vertex array; returns its index count.
  int Bind(const std::shared_ptr<Mesh>& mesh);
  void Sweep();
  void Release();

 private:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    int count = 0;
  };
  void Free(Entry& e);
  std::unordered_map<const Mesh*, Entry> entries;
};

}  // namespace tr
