/*
 * Moves a content rectangle inside a viewport in answer to drags, wheel steps, scrollbars and
 * leftover velocity. The work rests on two boxes in the viewport's local space, viewBounds and
 * contentBounds: UpdateBounds refreshes them, and CalculateOffset reads them to find the
 * correction back to the edges, so a refresh has to come first. Pointer handlers move the content
 * at once. OnLateUpdate then springs or coasts it, measures the drag's speed, and informs
 * scrollbars and listeners when something changed.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/ui/Scrollbar.h"

namespace tr::ui {
namespace {
// Resistance past the edge: the further out, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.f) return 0.f;
  // With a view of 100, an overshoot of 100 gives (1 − 1/1.55) × 100 ≈ 35.5. The result keeps the
  // overshoot's sign and stays below the view size.
  return (1.f - 1.f / (std::abs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize *
         (overStretching < 0.f ? -1.f : 1.f);
}

// A critically damped spring towards target (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step passed the target; snapping to it and clearing the velocity prevents
  // oscillation around the edge.
  if ((target - current > 0.f) == (out > target)) {
    out = target;
    velocity = dt > 0.f ? (out - target) / dt : 0.f;
  }
  return out;
}
}  // namespace

RectTransform* ScrollRect::View() {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = View();
  RectTransform* c = content.Get();
  if (!view) return;
  const Rect vr = view->rect();
  viewBounds = {vr.min(), vr.max()};
  if (!c) {
    contentBounds = viewBounds;
    return;
  }
  // Going through window pixels accounts for scale and rotation between content and view; the box
  // then encloses all four converted corners.
  glm::vec2 corners[4];
  c->GetWorldCorners(corners);
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const auto& s : corners) {
    glm::vec2 p;
    if (!view->ScreenPointToLocalPoint(s, p)) p = glm::vec2(0.f);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Content smaller than the view counts as view-sized, placed by its pivot.
  glm::vec2 size = hi - lo;
  glm::vec2 center = (lo + hi) * 0.5f;
  const glm::vec2 excess = viewBounds.size() - size;
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0.f) {
      // For a view of −50..50 and content at 10..50 with pivot 1, the excess is 60, so the centre
      // moves from 30 to 0 and the box becomes −50..50: top-aligned content counts as in place.
      center[a] -= excess[a] * (c->pivot[a] - 0.5f);
      size[a] = viewBounds.size()[a];
    }
  contentBounds = {center - size * 0.5f, center + size * 0.5f};
}

// Takes a move not yet made and returns what to add to it so that no gap shows. For a view of
// 0..100 and content of −20..180, a delta of 50 puts the content's minimum at 30, so the offset is
// −30. UpdateBounds makes the content box at least view-sized, so an axis has a gap on one side at
// most.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.f);
  if (movementType == MovementType::Unrestricted) return offset;
  const glm::vec2 mn = contentBounds.min + delta;
  const glm::vec2 mx = contentBounds.max + delta;
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    const float minOffset = viewBounds.min[a] - mn[a];
    const float maxOffset = viewBounds.max[a] - mx[a];
    if (minOffset < -0.001f)
      offset[a] = minOffset;
    else if (maxOffset > 0.001f)
      offset[a] = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  const glm::vec2 current = c->anchoredPosition();
  if (!horizontal) p.x = current.x;
  if (!vertical) p.y = current.y;
  if (p == current) return;
  c->SetAnchoredPosition(p);
  UpdateBounds();
}

glm::vec2 ScrollRect::normalizedPosition() {
  UpdateBounds();
  glm::vec2 out(0.f);
  for (int a = 0; a < 2; ++a) {
    const float hidden = contentBounds.size()[a] - viewBounds.size()[a];
    // Nothing is hidden, so there is no range to divide by. Otherwise, a view of 0..100 over
    // content of −50..250 hides 200 and gives 50 / 200 = 0.25.
    if (hidden <= 0.001f)
      out[a] = viewBounds.min[a] > contentBounds.min[a] + 0.001f ? 1.f : 0.f;
    else
      out[a] = (viewBounds.min[a] - contentBounds.min[a]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  glm::vec2 position = c->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    const float hidden = contentBounds.size()[a] - viewBounds.size()[a];
    const float wantedMin = viewBounds.min[a] - value[a] * hidden;
    const float target = position[a] + wantedMin - contentBounds.min[a];
    // Tiny differences are ignored so that they don't cancel coasting; a real jump stops the
    // velocity on that axis.
    if (std::abs(target - position[a]) > 0.01f) {
      position[a] = target;
      velocity[a] = 0.f;
    }
  }
  c->SetAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData& e) {
  if (e.button == InputButton::Left) velocity = glm::vec2(0.f);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  RectTransform* view = View();
  RectTransform* c = content.Get();
  // A second pointer can't take over a running drag, since that would replace the start positions
  // OnDrag measures from.
  if (e.button != InputButton::Left || !view || !c || isDragging) return;
  UpdateBounds();
  if (!view->ScreenPointToLocalPoint(e.position, pointerStartLocal)) return;
  contentStartPosition = c->anchoredPosition();
  isDragging = true;
  dragPointer = e.pointerId;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  RectTransform* view = View();
  RectTransform* c = content.Get();
  if (!isDragging || e.pointerId != dragPointer || !view || !c) return;
  glm::vec2 local;
  if (!view->ScreenPointToLocalPoint(e.position, local)) return;
  UpdateBounds();
  // Measured from the start of the drag instead of added up per event, so the content lines up
  // with the pointer again after being held at an edge.
  glm::vec2 position = contentStartPosition + (local - pointerStartLocal);
  const glm::vec2 offset = CalculateOffset(position - c->anchoredPosition());
  position += offset;
  // The offset has put the content exactly at the edge; this gives part of the pull back. An
  // offset of −100 in a view of 100 leaves it about 35.5 past the edge.
  if (movementType == MovementType::Elastic)
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0.f) position[a] -= RubberDelta(offset[a], viewBounds.size()[a]);
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
  // Velocity is left alone here, so OnLateUpdate can coast with it.
  if (e.pointerId == dragPointer) {
    isDragging = false;
    dragPointer = -1;
  }
}

void ScrollRect::OnScroll(const PointerEventData& e) {
  RectTransform* c = content.Get();
  if (!c || !isActiveAndEnabled()) return;
  UpdateBounds();
  glm::vec2 delta = e.scrollDelta;
  delta.y *= -1.f;  // the wheel turned away from the player shows what is above
  if (vertical && !horizontal) {
    // With one scrolling axis the stronger wheel direction drives it: (3, 1) scrolls a vertical
    // view by 3.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0.f;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0.f;
  }
  glm::vec2 position = c->anchoredPosition() + delta * scrollSensitivity;
  // Elastic content may pass the edge here; OnLateUpdate springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
  SetContentAnchoredPosition(position);
}

bool ScrollRect::ConnectScrollbars() {
  bool changed = false;
  Scrollbar* h = horizontalScrollbar.Get();
  Scrollbar* v = verticalScrollbar.Get();
  // Comparing with the bar connected last makes this cheap to call each frame and catches a bar
  // swapped at run time.
  if (h != connectedH) {
    hConnection = h ? Event<float>::ScopedConnection(
                          h->onValueChanged.Connect([this](float x) { SetHorizontalNormalizedPosition(x); }))
                    : Event<float>::ScopedConnection();
    connectedH = h;
    changed = true;
  }
  if (v != connectedV) {
    vConnection = v ? Event<float>::ScopedConnection(
                          v->onValueChanged.Connect([this](float y) { SetVerticalNormalizedPosition(y); }))
                    : Event<float>::ScopedConnection();
    connectedV = v;
    changed = true;
  }
  return changed;
}

void ScrollRect::UpdateScrollbars() {
  const glm::vec2 offset = CalculateOffset(glm::vec2(0.f));
  const glm::vec2 normalized = normalizedPosition();
  Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
  for (int a = 0; a < 2; ++a) {
    if (!bars[a]) continue;
    const float contentSize = contentBounds.size()[a];
    // The handle shrinks while content is pulled past an edge: a view of 100 over content of 400
    // gives 0.25, but 0.2 when 20 past.
    bars[a]->SetSize(contentSize > 0.f
                         ? std::clamp((viewBounds.size()[a] - std::abs(offset[a])) / contentSize, 0.f, 1.f)
                         : 1.f);
    // A notifying set would come back through the connected handler into SetNormalizedPosition and
    // could cancel the velocity.
    bars[a]->SetValueWithoutNotify(normalized[a]);
  }
}

void ScrollRect::OnEnable() {
  ConnectScrollbars();
  // Makes the next OnLateUpdate with content refresh the scrollbars and raise onValueChanged even
  // if nothing moved.
  hasPrev = false;
}

void ScrollRect::OnDisable() {
  hConnection.Disconnect();
  vConnection.Disconnect();
  connectedH = connectedV = nullptr;
  isDragging = false;
  velocity = glm::vec2(0.f);
}

void ScrollRect::OnLateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  const bool barsChanged = ConnectScrollbars();
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  const glm::vec2 offset = CalculateOffset(glm::vec2(0.f));
  if (dt > 0.f && !isDragging && (offset != glm::vec2(0.f) || velocity != glm::vec2(0.f))) {
    glm::vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      // The spring takes precedence over coasting and starts from the current velocity, so a fling
      // past the edge slows and returns smoothly.
      if (movementType == MovementType::Elastic && offset[a] != 0.f) {
        float speed = velocity[a];
        position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
        if (std::abs(speed) < 1.f) speed = 0.f;
        velocity[a] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 is 135 after one second. Below 1 it is cut to zero so that the motion ends.
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity[a]) < 1.f) velocity[a] = 0.f;
        position[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0.f;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  const glm::vec2 now = c->anchoredPosition();
  if (isDragging && inertia && dt > 0.f) {
    const glm::vec2 newVelocity = (now - prevPosition) / dt;
    // Blending smooths uneven pointer steps; at 60 frames per second the velocity moves a sixth of
    // the way to the newest measurement.
    velocity += (newVelocity - velocity) * std::min(1.f, dt * 10.f);
  }
  const bool moved = barsChanged || !hasPrev || now != prevPosition || viewBounds.min != prevViewBounds.min ||
                     viewBounds.max != prevViewBounds.max || contentBounds.min != prevContentBounds.min ||
                     contentBounds.max != prevContentBounds.max;
  if (moved) {
    UpdateScrollbars();
    onValueChanged.Invoke(normalizedPosition());
  }
  // The position was read before the listeners ran, so a move made by one of them is noticed next
  // frame.
  prevPosition = now;
  prevViewBounds = viewBounds;
  prevContentBounds = contentBounds;
  hasPrev = true;
}

void ScrollRect::Fields(FieldVisitor& f) {
  f("content", content);
  f("viewport", viewport);
  f("horizontal", horizontal);
  f("vertical", vertical);
  f("movementType", movementType);
  f("elasticity", elasticity);
  f("inertia", inertia);
  f("decelerationRate", decelerationRate);
  f("scrollSensitivity", scrollSensitivity);
  f("horizontalScrollbar", horizontalScrollbar);
  f("verticalScrollbar", verticalScrollbar);
}

}  // namespace tr::ui
