#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Fields.h"

namespace tr {

enum class PrimitiveType { None, Box, Sphere, Cylinder, Capsule, Plane, Quad };

struct MeshVertex {
  glm::vec3 position{0.f};
  glm::vec3 normal{0.f, 1.f, 0.f};
  glm::vec2 uv{0.f};
};

// Triangles in object space. Front faces wind so that cross(b - a, c - a) points out of the
// surface (clockwise as seen from outside in our left-handed space). The renderer uploads a mesh
// when it first draws it and again after MarkChanged.
class Mesh {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  // A mesh from vertex lists made in code; missing normals are computed from the faces, missing
  // uvs are zero. Indices must come in threes and name existing vertices (else an empty mesh).
  static std::shared_ptr<Mesh> FromLists(const std::vector<glm::vec3>& positions,
                                         const std::vector<std::uint32_t>& indices,
                                         const std::vector<glm::vec3>& normals = {},
                                         const std::vector<glm::vec2>& uvs = {});

  // Unit primitives, centred on the origin: a box of side 1, a sphere of diameter 1, a cylinder
  // and a capsule of diameter 1 and height 2 along Y, a plane of side 1 facing +Y, a quad of side 1
  // facing -Z (towards a camera that looks along +Z).
  static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1.f));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 24,
                                       int capRings = 8);
  static std::shared_ptr<Mesh> Plane(glm::vec2 size = glm::vec2(1.f));
  static std::shared_ptr<Mesh> Quad(glm::vec2 size = glm::vec2(1.f));
  // A unit primitive scaled by size (normals corrected), shared per type, size and detail. The
  // Lower detail is for primitives that cover fewer pixels: Medium has about a third of Full's
  // triangles, Low about a sixth. Boxes, planes and quads are the same at every level.
  enum class Detail { Full, Medium, Low };
  static std::shared_ptr<Mesh> Primitive(PrimitiveType type, glm::vec3 size = glm::vec3(1.f),
                                         Detail detail = Detail::Full);

  void RecalculateNormals();
  void RecalculateBounds();
  void MarkChanged() {
    RecalculateBounds();
    ++meshVersion;
  }
  std::uint64_t version() const { return meshVersion; }
  // Axis-aligned bounds in object space.
  glm::vec3 boundsCenter() const { return center; }
  glm::vec3 boundsExtents() const { return extents; }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

 private:
  glm::vec3 center{0.f};
  glm::vec3 extents{0.f};
  std::uint64_t meshVersion = 1;
};

}  // namespace tr

template <>
struct tr::EnumNames<tr::PrimitiveType> {
  static constexpr std::array names{"None", "Box", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"};
};
