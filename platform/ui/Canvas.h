#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/UIDrawList.h"
#include "platform/ui/Rect.h"

namespace tr::ui {

class Graphic;
class RectTransform;

// A screen-space overlay: draws the UI objects below it, in hierarchy order (depth first,
// parent before children), over the 3D view. The scaler settings live here too: with
// ScaleWithScreenSize the canvas is referenceResolution units large on the axis it matches,
// scale = 2^((1 − match)·log2(w / refW) + match·log2(h / refH)). A canvas below another canvas
// is drawn by the outer one, in place.
//
// Each frame a root canvas lays out its tree (layout groups, size fitters), syncs anchored and
// local positions and collects its raycast targets: once when the event system reads input
// and once when the renderer asks for the draw list.
class Canvas : public Component, public UIDrawSource {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1920.f, 1080.f};
  float matchWidthOrHeight = 0.5f;  // 0 matches width, 1 height
  float constantScaleFactor = 1.f;  // ConstantPixelSize only
  int order = 0;                    // authored as "sortingOrder"; higher draws later, on top

  // One raycast candidate, in draw order.
  struct RaycastEntry {
    Ref<Graphic> graphic;
    glm::mat4 localToScreen{1.f};
    Rect clip;
    bool clipped = false;
    bool blocked = false;          // a canvas group above lets raycasts through
    glm::mat3 screenToLocal{1.f};  // the inverse of localToScreen's 2D part
    bool degenerate = false;       // scale 0: nothing can hit it
    // The graphic's rect() when the walk recorded it; valid while the tree reads unchanged.
    Rect rect;
  };

  static float ScaleFor(glm::vec2 screenSize, glm::vec2 referenceResolution, float matchWidthOrHeight);
  float scaleFactor() const;
  float ScaleFactorFor(glm::vec2 screenSize) const;
  bool isRootCanvas() const;
  // The canvas's own size in reference units (screen size / scale).
  glm::vec2 canvasSize() const;

  int sortingOrder() const override { return order; }
  void SetSortingOrder(int o) { order = o; }
  void BuildDrawList(UIDrawList& list, glm::vec2 screenSize) override;
  // Layout, position syncs and the raycast list, without drawing. Both follow Screen: a
  // different screenSize sets it (the window and the renderer agree on the drawable size).
  // Without drawing, the last result is kept when nothing it was made from has changed.
  void PrepareFrame(glm::vec2 screenSize);
  const std::vector<RaycastEntry>& raycastEntries() const { return entries; }
  glm::mat4 RootMatrix() const;

  // Enabled root canvases, topmost first (descending sortingOrder, later enabled first on ties).
  static std::vector<Canvas*> RootsTopmostFirst();

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& f) override;

 private:
  struct Walk;
  struct Check;
  void Traverse(glm::vec2 screenSize, UIDrawList* list);
  void PlaceRoot(RectTransform& rt);
  bool Unchanged(glm::vec2 screenSize);
  // Writes (or compares with what was written) the state of o that the walk reads.
  template <class Io>
  static bool Read(Io& io, Object& o, bool& layoutControllers);
  template <class Io>
  static bool ReadTree(Io& io, Object& o, bool& layoutControllers);

  std::vector<RaycastEntry> entries;
  // What the last walk read, in walk order; while it reads the same, the walk would give the
  // same entries and its position syncs would change nothing.
  std::vector<unsigned char> readings;
  glm::vec2 readScreen{-1.f};
  float readScale = 0.f;
  bool reusable = false;
  bool registered = false;
};

}  // namespace tr::ui

template <>
struct tr::EnumNames<tr::ui::Canvas::ScaleMode> {
  static constexpr std::array names{"ConstantPixelSize", "ScaleWithScreenSize"};
};
