/*
 * Builds a Bullet shape from a vertex and index list, either as a convex hull or as a triangle
 * mesh with a bounding volume tree. The convex flag or membership of a body selects the hull,
 * which ignores the indices. The triangle path checks the indices, then bakes the scale into its
 * own copy of the vertices. Bullet reads that copy in place, so it is kept in this collider beside
 * the shape.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace tr {

// The array holds raw pointers into the two vectors, so neither may be resized once it is filled.
struct MeshCollider::TriangleData {
  std::vector<float> xyz;  // scaled vertices, three floats each
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
};

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

// There is no equality test here: each call rebuilds the shape if the collider is in the world.
void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
  meshVertices = std::move(vertices);
  meshIndices = std::move(indices);
  Refresh();
}

void MeshCollider::SetConvex(bool convex) {
  if (isConvex == convex) return;
  isConvex = convex;
  Refresh();
}

void MeshCollider::Fields(FieldVisitor& f) {
  Collider::Fields(f);
  f("vertices", meshVertices);
  f("indices", meshIndices);
  f("convex", isConvex);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale, bool inBody) {
  auto fail = [&](const std::string& why) {
    LogError("MeshCollider on '" + object().name() + "': " + why + "; it has no shape");
    return std::unique_ptr<btCollisionShape>();
  };
  if (meshVertices.empty() && meshIndices.empty()) return nullptr;  // no mesh given yet
  for (const auto& v : meshVertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return fail("a vertex is not finite");

  if (isConvex || inBody) {
    if (meshVertices.empty()) return fail("no vertices");
    if (!isConvex)
      LogWarning("MeshCollider on '" + object().name() +
                 "': a rigid body cannot carry a concave mesh; using its convex hull");
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, so recalcLocalAabb does it once for the whole
    // hull.
    for (const auto& v : meshVertices)
      hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
    hull->recalcLocalAabb();
    // The margin grows a hull outwards; keep it thin so that rays land on the surface.
    hull->setMargin(0.001f);
    return hull;
  }

  if (meshIndices.empty()) return fail("no triangles");
  if (meshIndices.size() % 3 != 0)
    return fail(std::to_string(meshIndices.size()) + " indices is not a whole number of triangles");
  const int count = static_cast<int>(meshVertices.size());
  // Bullet looks vertices up by index without a range check; 4 vertices allow 0 to 3.
  for (int i : meshIndices)
    if (i < 0 || i >= count)
      return fail("index " + std::to_string(i) + " is outside the " + std::to_string(count) + " vertices");

  // The world drops the old shape before calling this, so nothing still points at the old
  // triangles.
  triangles.reset();
  auto data = std::make_unique<TriangleData>();
  data->xyz.reserve(meshVertices.size() * 3);
  for (const auto& v : meshVertices) {
    data->xyz.push_back(v.x * scale.x);
    data->xyz.push_back(v.y * scale.y);
    data->xyz.push_back(v.z * scale.z);
  }
  // A copy, because SetMesh replaces meshIndices before Refresh takes the old shape out of the
  // world.
  data->indices = meshIndices;
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = count;
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->xyz.data());
  part.m_vertexStride = 3 * sizeof(float);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  data->array.addIndexedMesh(part, PHY_INTEGER);
  auto shape = std::make_unique<btBvhTriangleMeshShape>(&data->array, true);
  // Only ownership moves; the struct stays at the same heap address, so the shape's pointer to its
  // array holds.
  triangles = std::move(data);
  return shape;
}

}  // namespace tr
