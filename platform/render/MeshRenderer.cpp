#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace tr {
namespace {
std::vector<MeshRenderer*>& List() {
  static std::vector<MeshRenderer*> list;
  return list;
}
}  // namespace

void MeshRenderer::OnEnable() {
  List().push_back(this);
}
void MeshRenderer::OnDisable() {
  std::erase(List(), this);
}
const std::vector<MeshRenderer*>& MeshRenderer::Enabled() {
  return List();
}

const std::shared_ptr<Mesh>& MeshRenderer::mesh(Mesh::Detail detail) {
  if (custom) return custom;
  // Authored fields may change after loading (copies, tweens of size); follow them.
  if (resolvedType != primitive || resolvedSize != size) {
    for (auto& m : resolved) m.reset();
    resolvedType = primitive;
    resolvedSize = size;
  }
  auto& m = resolved[static_cast<int>(detail)];
  if (!m) m = Mesh::Primitive(primitive, size, detail);
  return m;
}

}  // namespace tr
