#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Rect.h"

namespace tr::ui {

class Canvas;

enum class Axis { Horizontal, Vertical };

// The rectangle of a UI object, placed relative to its parent's rectangle.
//
// Size: parent size × (anchorMax − anchorMin) + sizeDelta. The pivot is the point of the own
// rectangle (0..1 of its size) that sits at the object's local position; rect() is in local
// space, relative to the pivot. Rotation and scale are the Transform's localRotation and
// localScale, so tweens of those work on UI objects.
//
// Position: anchoredPosition is the pivot's offset from the anchor reference point (the point
// between the anchors, interpolated by the pivot, in the parent's rectangle). It is kept in sync
// with Transform::localPosition: localPosition.xy = reference + anchoredPosition. Whichever was
// written last wins — a tween or SetLocalPosition on the Transform moves the anchored position,
// and when the parent's rectangle changes (another screen size, a layout) the anchored position
// is kept and the local position follows. The sync runs whenever a canvas prepares a frame and
// whenever anchoredPosition() or a screen query is asked.
//
// Screen space: a root Canvas places its rectangle over the whole screen, scaled; "world"
// corners and screen points are in window pixels, origin bottom left.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.f};

  // Finds the RectTransform of an object, adding one when it has none.
  static RectTransform& Of(Object& object);

  glm::vec2 anchoredPosition();
  void SetAnchoredPosition(glm::vec2 position);
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Changes sizeDelta so that the rectangle gets this size along the axis.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  Rect rect() const;
  glm::vec2 size() const { return rect().size(); }
  RectTransform* parentRect() const;
  // The root canvas this rectangle is drawn by, or nullptr.
  Canvas* canvas() const;

  // Local space → window pixels. Applies pending position syncs up the chain.
  glm::mat4 LocalToScreenMatrix();
  // Bottom-left, top-left, top-right, bottom-right, in window pixels.
  void GetWorldCorners(glm::vec2 (&corners)[4]);
  // The screen-aligned bounds of the corners (the same rectangle when nothing is rotated).
  Rect ScreenRect();
  bool ContainsScreenPoint(glm::vec2 screenPoint);
  // False when the rectangle is degenerate (scale 0), leaving local unchanged.
  bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local);
  glm::vec2 LocalPointToScreenPoint(glm::vec2 local);

  // Brings localPosition and anchoredPosition in line (see the class comment).
  void Sync();

  void OnCreate() override { Sync(); }
  void Fields(FieldVisitor& f) override;

 private:
  friend class Canvas;
  glm::vec2 AnchorReference() const;

  glm::vec2 anchoredPos{0.f};
  glm::vec2 lastLocal{0.f};
  glm::vec2 lastReference{0.f};
  bool synced = false;
  Canvas* rootOf = nullptr;  // set while a root canvas on this object places it
};

// A new object with a RectTransform, under parent (nullptr: a root of the active scene).
RectTransform& CreateUiObject(std::string name, Transform* parent = nullptr);

}  // namespace tr::ui
