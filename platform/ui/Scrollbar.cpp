/*
 * Turns a value and a size, both 0..1, into the handle's anchors along one axis, and turns drags
 * back into a value. Changes of value pass through Set, which clamps, steps, moves the handle and
 * then notifies if asked; loading through Fields bypasses it, and OnEnable places the handle
 * again.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"

namespace tr::ui {

RectTransform* Scrollbar::Track() const {
  if (RectTransform* h = handleRect.Get())
    if (RectTransform* p = h->parentRect()) return p;
  return GetComponent<RectTransform>();
}

void Scrollbar::SetValue(float v) {
  Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Scrollbar::SetSize(float s) {
  currentSize = std::clamp(s, 0.f, 1.f);
  UpdateHandle();
}

void Scrollbar::Set(float v, bool notify) {
  v = std::clamp(v, 0.f, 1.f);
  if (numberOfSteps > 1) {
    // Five steps make four intervals: 0.6 becomes round(2.4) / 4 = 0.5.
    const float steps = static_cast<float>(numberOfSteps - 1);
    v = std::round(v * steps) / steps;
  }
  const bool changed = v != currentValue;
  currentValue = v;
  UpdateHandle();
  if (changed && notify) onValueChanged.Invoke(v);
}

void Scrollbar::UpdateHandle() {
  RectTransform* h = handleRect.Get();
  if (!h) return;
  const int a = axis() == Axis::Horizontal ? 0 : 1;
  // The handle travels only over the track it doesn't cover. Value 0.25 with size 0.2 gives
  // anchors 0.2..0.4, or 0.6..0.8 when reversed.
  const float movement = currentValue * (1.f - currentSize);
  if (reverse()) {
    h->anchorMin[a] = 1.f - movement - currentSize;
    h->anchorMax[a] = 1.f - movement;
  } else {
    h->anchorMin[a] = movement;
    h->anchorMax[a] = movement + currentSize;
  }
}

void Scrollbar::OnBeginDrag(const PointerEventData& e) {
  dragOffset = glm::vec2(0.f);
  RectTransform* h = handleRect.Get();
  if (!h || e.button != InputButton::Left || !IsInteractable()) return;
  // Grabbing the handle off its centre keeps that offset while dragging.
  glm::vec2 local;
  // A press outside the handle leaves the offset at zero, so dragging centres the handle on the
  // pointer.
  if (h->ContainsScreenPoint(e.pressPosition) && h->ScreenPointToLocalPoint(e.pressPosition, local))
    dragOffset = local - h->rect().center();
}

void Scrollbar::OnDrag(const PointerEventData& e) {
  RectTransform* h = handleRect.Get();
  RectTransform* track = Track();
  if (!h || !track || e.button != InputButton::Left || !IsInteractable()) return;
  glm::vec2 local;
  if (!track->ScreenPointToLocalPoint(e.position, local)) return;
  const Rect tr = track->rect();
  const int a = axis() == Axis::Horizontal ? 0 : 1;
  const float trackSize = tr.size()[a];
  const float remaining = trackSize * (1.f - currentSize);
  // A handle that fills the track has nowhere to go, and the division below needs a positive
  // range.
  if (remaining <= 0.f) return;
  // On a track of 200 with size 0.2, a pointer 100 from the start gives (100 − 20) / 160 = 0.5.
  const float handleStart = (local - dragOffset - tr.min())[a] - trackSize * currentSize * 0.5f;
  const float v = handleStart / remaining;
  SetValue(reverse() ? 1.f - v : v);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateHandle();
}

void Scrollbar::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("handleRect", handleRect);
  f("direction", direction);
  f("value", currentValue);
  f("size", currentSize);
  f("numberOfSteps", numberOfSteps);
}

}  // namespace tr::ui
