/*
 * Computes a rectangle from its parent's size, anchors and pivot, and keeps the anchored position
 * and the Transform's local position in step. Sync is the meeting point: position reads, writes
 * and the screen matrix pass through it, and it decides which of the two values is current. A
 * canvas root is exempt, taking its size and matrix from the canvas.
 */
#include "platform/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace tr::ui {

RectTransform& RectTransform::Of(Object& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return *object.AddComponent<RectTransform>();
}

RectTransform& CreateUiObject(std::string name, Transform* parent) {
  return *CreateObject(std::move(name), parent)->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
  const Transform* p = transform().parent();
  return p ? p->object().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  // The nearest root wins, starting with this object; an ancestor without a RectTransform ends the
  // walk.
  for (const RectTransform* r = this; r; r = r->parentRect())
    if (r->rootOf) return r->rootOf;
  return nullptr;
}

Rect RectTransform::rect() const {
  if (rootOf) {
    const glm::vec2 size = rootOf->canvasSize();
    return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
  }
  glm::vec2 parentSize(0.f);
  if (const RectTransform* p = parentRect()) parentSize = p->rect().size();
  // With parent width 200, anchors 0.25 to 0.75 and sizeDelta 20, the width is 120. A centred
  // pivot then puts x at -60, because the rectangle is relative to its own pivot.
  const glm::vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  glm::vec2 parentSize(0.f);
  if (const RectTransform* p = parentRect(); p && !rootOf) parentSize = p->rect().size();
  // Inverts the size formula in rect(): a wanted 120 there stores 20.
  sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

glm::vec2 RectTransform::AnchorReference() const {
  const RectTransform* p = parentRect();
  if (!p) return glm::vec2(0.f);
  const Rect pr = p->rect();
  return pr.min() + pr.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void RectTransform::Sync() {
  if (rootOf) return;  // the canvas places its own rectangle
  const glm::vec2 ref = AnchorReference();
  const glm::vec3 lp = transform().localPosition();
  const glm::vec2 local(lp);
  // Exact comparison works because lastLocal is read back from the Transform. If only the
  // reference moved, the anchored position is kept and the Transform follows; if the local
  // position moved, it wins, even when the reference moved too.
  if (!synced || (local == lastLocal && ref != lastReference)) {
    transform().SetLocalPosition(glm::vec3(ref + anchoredPos, lp.z));
  } else if (local != lastLocal) {
    anchoredPos = local - ref;  // the Transform was moved directly
  }
  synced = true;
  lastReference = ref;
  lastLocal = glm::vec2(transform().localPosition());
}

glm::vec2 RectTransform::anchoredPosition() {
  Sync();
  return anchoredPos;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  Sync();
  if (position == anchoredPos) return;
  anchoredPos = position;
  // Forces the first branch of Sync; with local position and reference unchanged, the new value
  // would otherwise not reach the Transform.
  synced = false;
  Sync();
}

glm::mat4 RectTransform::LocalToScreenMatrix() {
  if (rootOf) return rootOf->RootMatrix();
  Sync();
  const Transform& t = transform();
  glm::mat4 local = glm::translate(glm::mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                    glm::scale(glm::mat4(1.f), t.localScale());
  // Each level syncs itself on the way up, so the matrix reflects parent resizes made since the
  // last sync.
  if (RectTransform* p = parentRect()) return p->LocalToScreenMatrix() * local;
  return local;
}

void RectTransform::GetWorldCorners(glm::vec2 (&corners)[4]) {
  const glm::mat4 m = LocalToScreenMatrix();
  const Rect r = rect();
  const glm::vec2 local[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) corners[i] = glm::vec2(m * glm::vec4(local[i], 0.f, 1.f));
}

Rect RectTransform::ScreenRect() {
  glm::vec2 c[4];
  GetWorldCorners(c);
  // The result is the box around all corners: a 100 by 100 square turned by 45 degrees gives about
  // 141 each way.
  glm::vec2 lo = c[0], hi = c[0];
  for (const auto& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) {
  const glm::mat4 m = LocalToScreenMatrix();
  // UI objects lie in their parent's z = 0 plane; the 2D part of the matrix decides.
  const glm::mat3 m2(glm::vec3(m[0].x, m[0].y, 0.f), glm::vec3(m[1].x, m[1].y, 0.f),
                     glm::vec3(m[3].x, m[3].y, 1.f));
  // A zero scale on either axis flattens the matrix and leaves no inverse; local is then left
  // untouched.
  if (std::abs(glm::determinant(m2)) < 1e-12f) return false;
  local = glm::vec2(glm::inverse(m2) * glm::vec3(screenPoint, 1.f));
  return true;
}

glm::vec2 RectTransform::LocalPointToScreenPoint(glm::vec2 local) {
  return glm::vec2(LocalToScreenMatrix() * glm::vec4(local, 0.f, 1.f));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) {
  glm::vec2 local;
  return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

void RectTransform::Fields(FieldVisitor& f) {
  if (synced) Sync();  // a copy reads the current anchored position
  f("anchorMin", anchorMin);
  f("anchorMax", anchorMax);
  f("pivot", pivot);
  f("anchoredPosition", anchoredPos);
  f("sizeDelta", sizeDelta);
  synced = false;  // an authored anchored position is applied at the next sync
}

}  // namespace tr::ui
