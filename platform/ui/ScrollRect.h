#pragma once
#include "platform/core/Event.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"

namespace tr::ui {

class Scrollbar;

// A view that scrolls its content (a child RectTransform, usually larger) inside its viewport
// (default: its own rectangle) by dragging and by the wheel.
//   Unrestricted  the content goes anywhere
//   Elastic       the content can be pulled past the edges with growing resistance and springs
//                 back (elasticity: the spring's smooth time, seconds)
//   Clamped       the content stops at the edges
// With inertia the content coasts after a drag, its speed falling by decelerationRate per
// second. normalizedPosition is 0..1 per axis: 0 shows the content's left / bottom edge.
// Movement runs in OnLateUpdate on real time.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 40.f;  // content units per wheel step
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  Event<glm::vec2> onValueChanged;  // the normalised position, whenever the content moved

  glm::vec2 velocity{0.f};  // content units per second

  glm::vec2 normalizedPosition();
  void SetNormalizedPosition(glm::vec2 p);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition(glm::vec2(v, normalizedPosition().y));
  }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(glm::vec2(normalizedPosition().x, v)); }
  void StopMovement() { velocity = glm::vec2(0.f); }
  bool dragging() const { return isDragging; }

  void OnInitializePotentialDrag(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void OnScroll(const PointerEventData& e) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void Fields(FieldVisitor& f) override;

 private:
  struct Bounds {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    glm::vec2 size() const { return max - min; }
  };
  RectTransform* View();
  void UpdateBounds();
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetContentAnchoredPosition(glm::vec2 p);
  void UpdateScrollbars();
  bool ConnectScrollbars();  // true when a scrollbar was connected or let go

  Bounds viewBounds;
  Bounds contentBounds;
  glm::vec2 pointerStartLocal{0.f};
  glm::vec2 contentStartPosition{0.f};
  glm::vec2 prevPosition{0.f};
  Bounds prevViewBounds;
  Bounds prevContentBounds;
  bool hasPrev = false;
  bool isDragging = false;
  int dragPointer = -1;
  Event<float>::ScopedConnection hConnection;
  Event<float>::ScopedConnection vConnection;
  Scrollbar* connectedH = nullptr;
  Scrollbar* connectedV = nullptr;
};

}  // namespace tr::ui

template <>
struct tr::EnumNames<tr::ui::ScrollRect::MovementType> {
  static constexpr std::array names{"Unrestricted", "Elastic", "Clamped"};
};
