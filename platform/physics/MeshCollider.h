#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace tr {

// A triangle mesh in the object's local space: vertices, and three indices per triangle. Static
// meshes are used as they are (rays hit both faces); a convex collider uses the hull of the
// vertices. A rigid body cannot carry a concave mesh, so there the hull is used too (with a warning).
// Indices out of range, or a count that is not a multiple of three, leave the collider without a
// shape (logged, naming the object).
class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  const std::vector<glm::vec3>& vertices() const { return meshVertices; }
  const std::vector<int>& indices() const { return meshIndices; }
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
  bool convex() const { return isConvex; }
  void SetConvex(bool convex);

  void Fields(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool inBody) override;

 private:
  struct TriangleData;  // Bullet's view of the scaled triangles; must outlive the shape

  std::vector<glm::vec3> meshVertices;
  std::vector<int> meshIndices;
  bool isConvex = false;
  std::unique_ptr<TriangleData> triangles;
};

}  // namespace tr
