#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace tr {
namespace {
std::vector<MeshRenderer*>& List() {
  static std::vector<MeshRenderer*> list;
  return list;
}
}  // namespace

void MeshRenderer::OnEnable() { List().push_back(this); }
void MeshRenderer::OnDisable() { std::erase(List(), this); }
const std::vector<MeshRenderer*>& MeshRenderer::Enabled() { return List(); }

const std::shared_ptr<Mesh>& MeshRenderer::mesh(bool coarse) {
  if (custom) return custom;
  // Authored fields may change after loading (copies, tweens of size); follow them.
  if (!resolved || resolvedType != primitive || resolvedSize != size) {
    resolved = Mesh::Primitive(primitive, size);
    resolvedCoarse.reset();
    resolvedType = primitive;
    resolvedSize = size;
  }
  if (!coarse) return resolved;
  if (!resolvedCoarse) resolvedCoarse = Mesh::Primitive(primitive, size, true);
  return resolvedCoarse;
}

}  // namespace tr
