/*
 * Draws a texture as one quad, loading it when the mesh is built.
 */
#include "platform/ui/RawImage.h"

namespace tr::ui {

void RawImage::PopulateMesh(std::vector<UIVertex>& out, const Rect& r) {
  // Loading waits for a changed path, so a texture assigned in code stays while the path is
  // unchanged.
  if (texturePath != loadedPath) {
    loadedPath = texturePath;
    texture = texturePath.empty() ? nullptr : Texture::Load(texturePath);
  }
  const glm::vec2 t0(uvRect.x, uvRect.y), t1(uvRect.x + uvRect.z, uvRect.y + uvRect.w);
  out.push_back({r.min(), t0, color});
  out.push_back({{r.x + r.width, r.y}, {t1.x, t0.y}, color});
  out.push_back({r.max(), t1, color});
  out.push_back({{r.x, r.y + r.height}, {t0.x, t1.y}, color});
}

void RawImage::Fields(FieldVisitor& f) {
  f("texture", texturePath);
  Graphic::Fields(f);
  f("uvRect", uvRect);
}

}  // namespace tr::ui
