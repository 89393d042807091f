/*
 * Lists the enabled renderers, resolves the mesh each one draws, and tells which objects are
 * barred from casting shadows. Primitive meshes are fetched on first use per detail level and kept
 * until the primitive or size changes.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/Object.h"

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

// The reference points at this renderer's own slot, so a later call or SetMesh can change what it
// refers to.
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

namespace {
std::vector<const Transform*>& Shadowless() {
  static std::vector<const Transform*> list;
  return list;
}
}  // namespace

void NoShadowCasting::OnEnable() {
  Shadowless().push_back(&transform());
}
void NoShadowCasting::OnDisable() {
  std::erase(Shadowless(), &transform());
}
bool NoShadowCasting::Covers(const Transform& t) {
  const auto& marked = Shadowless();
  if (marked.empty()) return false;
  // Starts at t itself, so a mark on the object counts as well as one on an ancestor.
  for (const Transform* at = &t; at; at = at->parent())
    if (std::find(marked.begin(), marked.end(), at) != marked.end()) return true;
  return false;
}

}  // namespace tr
