#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace tr {

// Draws a mesh with a material, seen by the cameras whose culling mask holds its object's layer.
// The mesh is a primitive (authored) or one set in code with SetMesh, which wins.
//   {"type": "MeshRenderer", "fields": {"primitive": "Cylinder", "size": [0.1, 0.3, 0.1],
//                                       "material": {"color": "#303030"}}}
class MeshRenderer : public Component {
 public:
  PrimitiveType primitive = PrimitiveType::Box;
  glm::vec3 size{1.f};
  Material material;
  bool castShadows = true;  // opaque surfaces only; off for glows and anything the light is inside

  void Fields(FieldVisitor& f) override {
    f("primitive", primitive);
    f("size", size);
    f("material", material);
    f("castShadows", castShadows);
  }
  void OnEnable() override;
  void OnDisable() override;

  // The mesh to draw, at a primitive's lower detail for a small image on screen.
  const std::shared_ptr<Mesh>& mesh(Mesh::Detail detail = Mesh::Detail::Full);
  void SetMesh(std::shared_ptr<Mesh> m) { custom = std::move(m); }
  // Drawing its primitive's own mesh (none set in code).
  bool DrawsPrimitive() const { return !custom; }

  // Enabled renderers on active objects, in the order they were enabled.
  static const std::vector<MeshRenderer*>& Enabled();

 private:
  std::shared_ptr<Mesh> custom;
  std::shared_ptr<Mesh> resolved[3];  // by detail
  PrimitiveType resolvedType = PrimitiveType::None;
  glm::vec3 resolvedSize{0.f};
};

// Renderers on this object and everything under it cast no shadows, whatever their castShadows
// says: for what moves with the view, like first-person hands and the weapon they hold, which
// would have the shadow map drawn again every frame for shadows the player never sees.
//   {"type": "NoShadowCasting"}
class NoShadowCasting : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  // Whether an enabled NoShadowCasting is on t's object or above it.
  static bool Covers(const Transform& t);
};

}  // namespace tr
