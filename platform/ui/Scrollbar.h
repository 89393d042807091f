#pragma once
#include "platform/core/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace tr::ui {

// A handle that slides along its track (the scrollbar's own rectangle, or the handle's parent).
// value 0..1 is the handle's place (0 at the start of the direction), size 0..1 its share of
// the track. Dragging the handle changes value and raises onValueChanged.
class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  int numberOfSteps = 0;  // 0 or 1: continuous
  Event<float> onValueChanged;

  float value() const { return currentValue; }
  float size() const { return currentSize; }
  void SetValue(float v);  // clamped and stepped; notifies when it changed
  void SetValueWithoutNotify(float v);
  void SetSize(float s);
  Axis axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? Axis::Horizontal
                                                                                      : Axis::Vertical;
  }
  bool reverse() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override { (void)e; }
  void OnEnable() override;
  void Fields(FieldVisitor& f) override;

 private:
  void Set(float v, bool notify);
  void UpdateHandle();
  RectTransform* Track() const;

  float currentValue = 0.f;
  float currentSize = 0.2f;
  glm::vec2 dragOffset{0.f};
};

}  // namespace tr::ui

template <>
struct tr::EnumNames<tr::ui::Scrollbar::Direction> {
  static constexpr std::array names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};
