/*
 * Keeps a graphic's mesh in local space, tests pointers against its rectangle and filters, and
 * writes the mesh to the draw list. Emit fetches the mesh through Mesh(), which rebuilds it only
 * when it is dirty, its rectangle changed or the subclass reports new inputs. The hit tests all
 * end in the RaycastLocal that takes a rectangle.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"

namespace tr::ui {

RectTransform* Graphic::rectTransform() {
  if (!rt) rt = RectTransform::Of(object()).SelfAs<RectTransform>();
  return rt.Get();
}

const std::vector<UIVertex>& Graphic::Mesh() {
  const Rect r = rectTransform()->rect();
  // Evaluated every time: subclasses record their inputs when they compare them.
  const bool inputsChanged = MeshInputsChanged();
  if (!dirty && r == meshRect && !inputsChanged) return mesh;
  mesh.clear();
  PopulateMesh(mesh, r);
  meshRect = r;
  // Cleared before the modifiers run, so one that calls SetVerticesDirty gets another rebuild at
  // the next Mesh().
  dirty = false;
  for (const auto& c : object().components()) {
    auto* modifier = dynamic_cast<IMeshModifier*>(c.get());
    if (modifier && c->isActiveAndEnabled()) modifier->ModifyMesh(mesh);
  }
  return mesh;
}

bool Graphic::Raycast(glm::vec2 screenPoint, const glm::mat4& m) {
  // Local points have z 0, so the z column and row drop out and a 2D matrix remains.
  const glm::mat3 m2(glm::vec3(m[0].x, m[0].y, 0.f), glm::vec3(m[1].x, m[1].y, 0.f),
                     glm::vec3(m[3].x, m[3].y, 1.f));
  if (Degenerate(m2)) return false;
  return RaycastLocal(screenPoint, glm::vec2(glm::inverse(m2) * glm::vec3(screenPoint, 1.f)));
}

// The determinant is the area scale, so one flattened axis is enough to make it 0.
bool Graphic::Degenerate(const glm::mat3& m2) {
  return std::abs(glm::determinant(m2)) < 1e-12f;
}

bool Graphic::RaycastLocal(glm::vec2 screenPoint, glm::vec2 local) {
  return RaycastLocal(screenPoint, local, rectTransform()->rect());
}

bool Graphic::RaycastLocal(glm::vec2 screenPoint, glm::vec2 local, const Rect& rect) {
  if (!rect.Contains(local)) return false;
  // A filter may remove itself while it answers; walk a snapshot.
  std::vector<Ref<Component>> filters;
  for (const auto& c : object().components())
    if (dynamic_cast<IRaycastFilter*>(c.get()) && c->isActiveAndEnabled()) filters.push_back(c->Self());
  for (auto& ref : filters) {
    Component* c = ref.Get();
    if (c && !dynamic_cast<IRaycastFilter*>(c)->IsRaycastLocationValid(screenPoint)) return false;
  }
  return true;
}

void Graphic::Emit(UIDrawList& list, const glm::mat4& m, float groupAlpha, glm::vec4 clip) {
  const auto& local = Mesh();
  const Texture* texture = mainTexture();
  const bool alphaTex = alphaTexture();
  Color tint = crossFadeColor;
  // Applied here and not in the cached mesh, so fading a group needs no rebuild.
  tint.a *= groupAlpha;
  // Vertices that do not fill a quad are ignored: 10 vertices give two quads.
  for (size_t q = 0; q + 3 < local.size(); q += 4) {
    // Empty quads (markup characters, spaces) stay in the mesh for the modifiers, not in the list.
    if (local[q].position == local[q + 2].position && local[q + 1].position == local[q + 3].position)
      continue;
    UIVertex corners[4];
    for (int i = 0; i < 4; ++i) {
      const UIVertex& v = local[q + i];
      corners[i].position = glm::vec2(m * glm::vec4(v.position, 0.f, 1.f));
      corners[i].uv = v.uv;
      corners[i].color = v.color * tint;
    }
    list.AddQuad(corners, texture, clip, alphaTex);
  }
}

void Graphic::Fields(FieldVisitor& f) {
  f("color", color);
  f("raycastTarget", raycastTarget);
  // The visitor may have changed color, which is baked into the mesh.
  dirty = true;
}

}  // namespace tr::ui
