#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace tr::ui {
namespace {
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

glm::mat4 LocalMatrix(RectTransform& rt) {
  rt.Sync();
  const Transform& t = rt.transform();
  return glm::translate(glm::mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(glm::mat4(1.f), t.localScale());
}
}  // namespace

float Canvas::ScaleFor(glm::vec2 screenSize, glm::vec2 reference, float match) {
  if (reference.x <= 0.f || reference.y <= 0.f || screenSize.x <= 0.f || screenSize.y <= 0.f) return 1.f;
  const float logW = std::log2(screenSize.x / reference.x);
  const float logH = std::log2(screenSize.y / reference.y);
  const float m = std::clamp(match, 0.f, 1.f);
  return std::exp2(logW + (logH - logW) * m);
}

float Canvas::ScaleFactorFor(glm::vec2 screenSize) const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.f ? constantScaleFactor : 1.f;
  return ScaleFor(screenSize, referenceResolution, matchWidthOrHeight);
}

float Canvas::scaleFactor() const { return ScaleFactorFor(Screen::size()); }

glm::vec2 Canvas::canvasSize() const { return Screen::size() / scaleFactor(); }

bool Canvas::isRootCanvas() const {
  for (const Transform* p = transform().parent(); p; p = p->parent())
    for (auto* c : p->object().GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) return false;
  return true;
}

glm::mat4 Canvas::RootMatrix() const {
  const float s = scaleFactor();
  return glm::scale(glm::translate(glm::mat4(1.f), glm::vec3(Screen::size() * 0.5f, 0.f)), glm::vec3(s, s, 1.f));
}

void Canvas::PlaceRoot(RectTransform& rt) {
  rt.rootOf = this;
  rt.anchorMin = rt.anchorMax = glm::vec2(0.f);
  rt.pivot = glm::vec2(0.5f);
  rt.sizeDelta = canvasSize();
}

std::vector<Canvas*> Canvas::RootsTopmostFirst() {
  std::vector<Canvas*> roots;
  for (auto it = Enabled().rbegin(); it != Enabled().rend(); ++it)
    if ((*it)->isRootCanvas()) roots.push_back(*it);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->order > b->order; });
  return roots;
}

void Canvas::OnEnable() {
  Enabled().push_back(this);
  UIDrawSource::Register(this);
  if (auto* rt = GetComponent<RectTransform>(); rt && isRootCanvas()) PlaceRoot(*rt);
}

void Canvas::OnDisable() {
  std::erase(Enabled(), this);
  UIDrawSource::Unregister(this);
  entries.clear();
  if (auto* rt = GetComponent<RectTransform>(); rt && rt->rootOf == this) rt->rootOf = nullptr;
}

struct Canvas::Walk {
  UIDrawList* list;
  std::vector<RaycastEntry>& entries;

  void Visit(Object& o, const glm::mat4& m, float alpha, bool blocked, const Rect& clip, bool clipped) {
    for (const auto& c : o.components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->enabled()) continue;
      if (g->ignoreParentGroups) {
        alpha = g->alpha;
        blocked = !g->blocksRaycasts;
      } else {
        alpha *= g->alpha;
        blocked = blocked || !g->blocksRaycasts;
      }
    }
    const glm::vec4 clipRect = clipped ? glm::vec4(clip.x, clip.y, clip.width, clip.height) : glm::vec4(0, 0, -1, -1);
    for (const auto& c : o.components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->enabled()) continue;
      entries.push_back({g->SelfAs<Graphic>(), m, clip, clipped, blocked});
      if (list && alpha > 0.f && g->color.a * g->crossFadeColor.a > 0.f) g->Emit(*list, m, alpha, clipRect);
    }
    Rect childClip = clip;
    bool childClipped = clipped;
    if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->enabled()) {
      auto* rt = o.GetComponent<RectTransform>();
      const Rect r = rt->rect();
      const glm::vec2 local[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
      glm::vec2 lo(1e30f), hi(-1e30f);
      for (const auto& p : local) {
        const glm::vec2 s(m * glm::vec4(p, 0.f, 1.f));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
      }
      const Rect own = Rect::MinMax(lo, hi);
      childClip = clipped ? clip.Intersect(own) : own;
      childClipped = true;
    }
    const Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) {
      Object& child = t.GetChild(i)->object();
      if (!child.activeInHierarchy()) continue;
      auto* rt = child.GetComponent<RectTransform>();
      if (!rt) continue;  // not a UI object: nothing below it is drawn by this canvas
      Visit(child, m * LocalMatrix(*rt), alpha, blocked, childClip, childClipped);
    }
  }
};

void Canvas::Traverse(glm::vec2 screenSize, UIDrawList* list) {
  entries.clear();
  if (!isRootCanvas()) return;
  // The renderer passes the drawable size; the screen follows it so that input agrees.
  if (screenSize != Screen::size()) Screen::SetSize(static_cast<int>(screenSize.x), static_cast<int>(screenSize.y));
  auto* rt = GetComponent<RectTransform>();
  if (!rt) {
    static bool warned = false;
    if (!warned) LogWarning("Canvas on '" + object().name() + "' has no RectTransform; add one to draw its UI");
    warned = true;
    return;
  }
  PlaceRoot(*rt);
  LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
  Walk walk{list, entries};
  walk.Visit(object(), RootMatrix(), 1.f, false, Rect{}, false);
}

void Canvas::PrepareFrame(glm::vec2 screenSize) { Traverse(screenSize, nullptr); }

void Canvas::BuildDrawList(UIDrawList& list, glm::vec2 screenSize) { Traverse(screenSize, &list); }

void Canvas::Fields(FieldVisitor& f) {
  f("sortingOrder", order);
  f("scaleMode", scaleMode);
  f("referenceResolution", referenceResolution);
  f("matchWidthOrHeight", matchWidthOrHeight);
  f("constantScaleFactor", constantScaleFactor);
}

}  // namespace tr::ui
