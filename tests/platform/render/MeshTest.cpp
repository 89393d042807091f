#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Mesh.h"

namespace tr {
namespace {

// Every triangle winds outwards: its face normal agrees with its vertices' normals.
void ExpectConsistentMesh(const Mesh& m, const char* name) {
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << name;
  int faces = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i + 2], m.vertices.size()) << name;
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-9f) continue;  // the poles of a sphere
    ++faces;
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.f) << name << " triangle " << i / 3;
  }
  EXPECT_GT(faces, 0) << name;
}

TEST(MeshTest, PrimitivesHaveTheirShapeCountsAndOutwardFaces) {
  struct Case {
    PrimitiveType type;
    size_t vertices, indices;
    glm::vec3 extents;
    bool closed;  // normals point away from the centre
  };
  // Spheres 24 x 16, cylinders and capsules 24 around, capsule caps 8 rings each.
  const Case cases[] = {
      {PrimitiveType::Box, 24, 36, {0.5f, 0.5f, 0.5f}, true},
      {PrimitiveType::Sphere, 25 * 17, 24 * 16 * 6, {0.5f, 0.5f, 0.5f}, true},
      {PrimitiveType::Cylinder, 25 * 2 + 2 * 26, 24 * 6 + 2 * 24 * 3, {0.5f, 1.f, 0.5f}, true},
      {PrimitiveType::Capsule, 25 * 18, 24 * 17 * 6, {0.5f, 1.f, 0.5f}, true},
      {PrimitiveType::Plane, 4, 6, {0.5f, 0.f, 0.5f}, false},
      {PrimitiveType::Quad, 4, 6, {0.5f, 0.5f, 0.f}, false},
  };
  for (const Case& c : cases) {
    const auto m = Mesh::Primitive(c.type);
    const char* name = EnumNames<PrimitiveType>::names[static_cast<size_t>(c.type)];
    EXPECT_EQ(m->vertices.size(), c.vertices) << name;
    EXPECT_EQ(m->indices.size(), c.indices) << name;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(m->boundsExtents()[k], c.extents[k], 1e-4f) << name;
    ExpectConsistentMesh(*m, name);
    if (c.closed) {
      for (const auto& v : m->vertices) EXPECT_GE(glm::dot(v.normal, v.position), 0.f) << name;
    }
  }
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->vertices[0].normal, glm::vec3(0, 1, 0));
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->vertices[0].normal,
            glm::vec3(0, 0, -1));  // faces the camera
}

TEST(MeshTest, ScaledPrimitivesKeepNormalsPerpendicularAndAreShared) {
  const auto flat = Mesh::Primitive(PrimitiveType::Sphere, {4, 1, 1});
  EXPECT_EQ(flat, Mesh::Primitive(PrimitiveType::Sphere, {4, 1, 1}));
  EXPECT_NE(flat, Mesh::Primitive(PrimitiveType::Sphere));
  EXPECT_NEAR(flat->boundsExtents().x, 2.f, 1e-4f);
  ExpectConsistentMesh(*flat, "stretched sphere");
  // On an ellipsoid the normal is the gradient (x / a^2, y / b^2, z / c^2), not the radial direction.
  for (const auto& v : flat->vertices) {
    const glm::vec3 g = glm::normalize(v.position / glm::vec3(16, 1, 1));
    if (glm::length(v.position) > 0.1f) {
      EXPECT_GT(glm::dot(g, v.normal), 0.9999f);
    }
  }
  // A mirroring scale must not turn the box inside out.
  ExpectConsistentMesh(*Mesh::Primitive(PrimitiveType::Box, {-1, 2, 1}), "mirrored box");
}

TEST(MeshTest, MeshesFromListsComputeMissingNormalsAndRejectBadIndices) {
  // A square in the XY plane wound to face -Z, shared corners.
  const auto m = Mesh::FromLists({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3});
  ASSERT_EQ(m->vertices.size(), 4u);
  for (const auto& v : m->vertices) EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
  EXPECT_EQ(m->boundsCenter(), glm::vec3(0.5f, 0.5f, 0.f));

  EXPECT_TRUE(Mesh::FromLists({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 3})->indices.empty());
  EXPECT_TRUE(Mesh::FromLists({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1})->indices.empty());
}

}  // namespace
}  // namespace tr
