#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/UIDrawList.h"
#include "platform/ui/Rect.h"

namespace tr::ui {

class RectTransform;

// A component on a graphic's object that rewrites the graphic's local mesh whenever the graphic
// rebuilds it: 4 vertices per quad (bottom-left, bottom-right, top-right, top-left), positions
// in the graphic's local space (rect() coordinates, relative to the pivot). A text gives exactly
// one quad per character of its string, markup included.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
};

// Base of everything a canvas draws. The effective colour of a vertex is its mesh colour
// (which includes `color`) × crossFadeColor × the alpha of every canvas group above.
class Graphic : public Component {
 public:
  Color color{1.f};
  bool raycastTarget = true;
  // Multiplies the colour; selectable transitions fade it and leave `color` to the game.
  Color crossFadeColor{1.f};

  RectTransform* rectTransform();
  // The local mesh, rebuilt when its inputs changed, after every mesh modifier ran.
  const std::vector<UIVertex>& Mesh();
  // Forces the next Mesh() to rebuild (for inputs a subclass cannot compare).
  void SetVerticesDirty() { dirty = true; }
  virtual const Texture* mainTexture() { return nullptr; }
  virtual bool alphaTexture() const { return false; }

  // Whether a pointer at screenPoint hits this graphic: inside its rectangle and accepted by
  // every hit filter on its object. The canvas checks masks and canvas groups.
  bool Raycast(glm::vec2 screenPoint, const glm::mat4& localToScreen);
  // The same test with the point already in local space (for callers that keep the inverse).
  bool RaycastLocal(glm::vec2 screenPoint, glm::vec2 local);
  // The same against a rectangle the caller recorded (rect() walks up through every parent).
  bool RaycastLocal(glm::vec2 screenPoint, glm::vec2 local, const Rect& rect);
  // Whether a 2D local-to-screen matrix has scale 0 (nothing can hit it).
  static bool Degenerate(const glm::mat3& localToScreen2D);
  // Appends the mesh to list in screen space.
  void Emit(UIDrawList& list, const glm::mat4& localToScreen, float groupAlpha, glm::vec4 clip);

  void Fields(FieldVisitor& f) override;

 protected:
  // Fills the mesh for this rectangle (local space), colours included.
  virtual void PopulateMesh(std::vector<UIVertex>& vertices, const Rect& rect) = 0;
  // True when something PopulateMesh reads changed since the last build.
  virtual bool MeshInputsChanged() { return true; }

 private:
  std::vector<UIVertex> mesh;
  Rect meshRect;
  bool dirty = true;
  Ref<RectTransform> rt;
};

}  // namespace tr::ui
