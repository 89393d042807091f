/*
 * Swaps a weapon surface between its authored material, which Show copies on its first run, and a
 * generated camouflage texture, using the renderer that Mesh looks up and then keeps.
 */
#include "weapon/CamoItem.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/res/DataAsset.h"

namespace tenring {

tr::MeshRenderer* CamoItem::Mesh() {
  if (!mesh)
    if (auto* own = object().GetComponent<tr::MeshRenderer>()) mesh = own->SelfAs<tr::MeshRenderer>();
  return mesh.Get();
}

void CamoItem::Show(int n) {
  tr::MeshRenderer* m = Mesh();
  if (!m) return;
  // Copied once, before the first change: a second copy would take a camouflaged material for the
  // bare finish.
  if (!remembered) {
    bare = m->material;
    remembered = true;
  }
  const std::string* path =
      n > 0 && n < static_cast<int>(textureList.size()) && !textureList[static_cast<size_t>(n)].empty()
          ? &textureList[static_cast<size_t>(n)]
          : nullptr;
  std::shared_ptr<tr::GeneratedTexture> texture =
      path ? tr::AssetCache::Get<tr::GeneratedTexture>(*path) : nullptr;
  // Told once per texture: every surface of every weapon would repeat it.
  static std::set<std::string> missing;
  if (path && !texture && missing.insert(*path).second)
    tr::LogWarning("CamoItem: no camouflage texture " + *path);
  // A path whose texture cannot be had ends here too, so shown() then gives 0 and not n.
  if (!texture) {
    m->material = bare;
    m_shown = 0;
    return;
  }
  m->material.SetTexture(texture->texture());
  m->material.color = tr::Color(1.f);
  m_shown = n;
}

}  // namespace tenring
