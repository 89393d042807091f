/*
 * Lays out a root canvas's tree, records its raycast candidates and emits its draw list. Traverse
 * places the root rectangle, rebuilds the layout and lets Walk descend with matrix, alpha,
 * blocking and clip. On the way Writer stores the state that was read as bytes; a later
 * PrepareFrame repeats the reads through Reader and keeps the entries if the bytes match. Read and
 * ReadTree must therefore go through the tree in the same order as Walk::Visit. BuildDrawList
 * traverses every time, since it has to emit.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace tr::ui {
namespace {
// Kept in the order of enabling, which RootsTopmostFirst relies on to break ties.
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

struct Writer {
  std::vector<unsigned char>& out;
  bool Bytes(const unsigned char* b, size_t n) {
    out.insert(out.end(), b, b + n);
    return true;
  }
  template <class T>
  bool operator()(const T& v) {
    return Bytes(reinterpret_cast<const unsigned char*>(&v), sizeof(T));
  }
};

struct Reader {
  const std::vector<unsigned char>& in;
  size_t at = 0;
  bool Bytes(const unsigned char* b, size_t n) {
    // at moves only past bytes that matched, so it stays within the buffer and the subtraction
    // cannot wrap.
    if (in.size() - at < n || std::memcmp(in.data() + at, b, n) != 0) return false;
    at += n;
    return true;
  }
  template <class T>
  bool operator()(const T& v) {
    return Bytes(reinterpret_cast<const unsigned char*>(&v), sizeof(T));
  }
};

// Gathers one object's values on the stack and hands them to the Io in a few large pieces:
// one memcmp per piece instead of one call per value.
template <class Io>
struct NodeBytes {
  explicit NodeBytes(Io& to) : io(to) {}
  Io& io;
  unsigned char data[512];  // only the first n bytes are ever read
  size_t n = 0;
  bool ok = true;
  template <class T>
  void operator()(const T& v) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(data));
    // A value is not split between pieces: with 480 bytes gathered, a 56-byte array would reach
    // 536, so the 480 go out first.
    if (n + sizeof(T) > sizeof(data)) Flush();
    std::memcpy(data + n, &v, sizeof(T));
    n += sizeof(T);
  }
  bool Flush() {
    ok = ok && io.Bytes(data, n);
    n = 0;
    return ok;
  }
};

// What the snapshot needs to know of a component, found with one lookup per concrete type
// (As<T> would search a table per T). Offsets as in As: no virtual bases.
struct UiRole {
  CanvasGroup* group = nullptr;
  RectTransform* rect = nullptr;
  bool layout = false;  // a layout group or a size fitter
};

struct KnownRole {
  const std::type_info* type = nullptr;
  std::ptrdiff_t group = 0, rect = 0;
  bool layout = false;
};
// Zero is a valid offset, for a part at the very start of the object, so absence needs a value of
// its own.
constexpr std::ptrdiff_t NO_PART = PTRDIFF_MAX;
std::vector<KnownRole> knownRoles;
// The check asks for every component of every object: a small direct-mapped cache in front of
// the search keeps that path short enough to inline.
KnownRole recentRoles[16];

[[gnu::noinline]] void LearnRole(Component* c, const std::type_info* type, KnownRole& slot) {
  for (const auto& e : knownRoles)
    if (e.type == type) {
      slot = e;
      return;
    }
  auto offset = [c](auto* cast) {
    return cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : NO_PART;
  };
  // The casts run once per concrete type. Their results hold for every object of that type,
  // because the parts sit at the same distance from the Component base.
  knownRoles.push_back({type, offset(dynamic_cast<CanvasGroup*>(c)), offset(dynamic_cast<RectTransform*>(c)),
                        dynamic_cast<LayoutGroup*>(c) || dynamic_cast<ContentSizeFitter*>(c)});
  slot = knownRoles.back();
}

inline UiRole RoleOf(Component* c) {
  const std::type_info* type = &typeid(*c);
  // Drops the low four address bits and indexes with the next four: an address ending in 0x5A0
  // gives entry 10. Types that share an entry replace each other and are found again in
  // knownRoles.
  KnownRole& slot = recentRoles[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 15];
  if (slot.type != type) LearnRole(c, type, slot);
  char* base = reinterpret_cast<char*>(c);
  return {slot.group == NO_PART ? nullptr : reinterpret_cast<CanvasGroup*>(base + slot.group),
          slot.rect == NO_PART ? nullptr : reinterpret_cast<RectTransform*>(base + slot.rect), slot.layout};
}

// FirstOf<RectTransform> through RoleOf.
bool HasRect(const Object& o) {
  for (const auto& c : o.components())
    if (RoleOf(c.get()).rect && !c->IsDestroyed()) return true;
  return false;
}

glm::mat4 LocalMatrix(RectTransform& rt) {
  // Must come before localPosition is read below, as syncing may change it.
  rt.Sync();
  const Transform& t = rt.transform();
  return glm::translate(glm::mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(glm::mat4(1.f), t.localScale());
}
}  // namespace

float Canvas::ScaleFor(glm::vec2 screenSize, glm::vec2 reference, float match) {
  // Keeps zero and negative sizes away from the divisions and logarithms below.
  if (reference.x <= 0.f || reference.y <= 0.f || screenSize.x <= 0.f || screenSize.y <= 0.f) return 1.f;
  // Every rectangle's size asks for this, with the same inputs all frame long: keep the last answer.
  static glm::vec2 lastScreen{-1.f}, lastReference{-1.f};
  // The starting values of -1 cannot equal a size that passed the check above, so the first real
  // call computes.
  static float lastMatch = -1.f, lastScale = 1.f;
  if (screenSize == lastScreen && reference == lastReference && match == lastMatch) return lastScale;
  const float logW = std::log2(screenSize.x / reference.x);
  const float logH = std::log2(screenSize.y / reference.y);
  const float m = std::clamp(match, 0.f, 1.f);
  lastScreen = screenSize;
  lastReference = reference;
  lastMatch = match;
  // Blending the logarithms makes opposite ratios cancel out. A screen twice as wide and half as
  // high as the reference gives 1 and -1, so a match of 0.5 yields scale 1, where a plain average
  // of the ratios would yield 1.25.
  lastScale = std::exp2(logW + (logH - logW) * m);
  return lastScale;
}

float Canvas::ScaleFactorFor(glm::vec2 screenSize) const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.f ? constantScaleFactor : 1.f;
  return ScaleFor(screenSize, referenceResolution, matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
  return ScaleFactorFor(Screen::size());
}

glm::vec2 Canvas::canvasSize() const {
  return Screen::size() / scaleFactor();
}

// Looks at all ancestors, not just the parent. A disabled canvas above does not count, so a nested
// canvas acts as a root while the outer ones are off.
bool Canvas::isRootCanvas() const {
  for (const Transform* p = transform().parent(); p; p = p->parent())
    for (auto* c : p->object().GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) return false;
  return true;
}

// Puts the canvas origin at the screen centre: on a 1920 by 1080 screen at scale 1, local (-960,
// -540) lands on (0, 0).
glm::mat4 Canvas::RootMatrix() const {
  const float s = scaleFactor();
  return glm::scale(glm::translate(glm::mat4(1.f), glm::vec3(Screen::size() * 0.5f, 0.f)),
                    glm::vec3(s, s, 1.f));
}

// Overwrites the anchors, pivot and size the rectangle had. The centred pivot goes with
// RootMatrix, whose origin is the screen centre.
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
  // The sort has to be stable to keep the reversed enabling order on ties. A, B and C enabled in
  // turn with orders 0, 5 and 0 come out as B, C, A.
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
  reusable = false;
  // Another canvas may have claimed the rectangle since, so only this canvas's own claim is
  // dropped.
  if (auto* rt = GetComponent<RectTransform>(); rt && rt->rootOf == this) rt->rootOf = nullptr;
}

// Only plain values go in (no padding), so equal bytes mean equal state.
template <class Io>
bool Canvas::Read(Io& io, Object& o, bool& layoutControllers) {
  const auto& comps = o.components();
  NodeBytes<Io> b{io};
  // Addresses and counts are recorded along with values, so a replaced object or component shows
  // up even if its settings are equal.
  b(&o);
  b(comps.size());
  for (const auto& c : comps) {
    Component* p = c.get();
    b(p);
    b(p->enabled());
    b(p->IsDestroyed());
    const UiRole role = RoleOf(p);
    if (CanvasGroup* g = role.group) {
      // The group's alpha is left out on purpose: raycast entries do not hold it, and drawing
      // always walks afresh.
      b(g->blocksRaycasts);
      b(g->ignoreParentGroups);
    }
    if (RectTransform* rt = role.rect) {
      const glm::vec2 v[7] = {rt->anchorMin,   rt->anchorMax, rt->pivot,        rt->sizeDelta,
                              rt->anchoredPos, rt->lastLocal, rt->lastReference};
      b(v);
      b(rt->synced);
      b(rt->rootOf);
    }
    // Layouts read text sizes, sprites and more: a tree with them is walked every frame.
    if constexpr (std::is_same_v<Io, Writer>)
      if (role.layout) layoutControllers = true;
  }
  const Transform& t = o.transform();
  const glm::vec3 pose[2] = {t.localPosition(), t.localScale()};
  b(pose);
  b(t.localRotation());
  b(t.childCount());
  // The parent records its children's order and active state, because an inactive child is skipped
  // and leaves no bytes of its own.
  for (int i = 0; i < t.childCount(); ++i) {
    const Object& child = t.GetChild(i)->object();
    b(&child);
    b(child.activeInHierarchy());
  }
  return b.Flush();
}

// Visits what Walk visits.
template <class Io>
bool Canvas::ReadTree(Io& io, Object& o, bool& layoutControllers) {
  if (!Read(io, o, layoutControllers)) return false;
  const Transform& t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    Object& child = t.GetChild(i)->object();
    // Whether it has a rectangle is read here, the only place that asks.
    if (!child.activeInHierarchy()) continue;
    const bool ui = HasRect(child);
    // Matches the single bool Visit writes for each active child, before that child's own bytes.
    if (!io(ui)) return false;
    if (ui && !ReadTree(io, child, layoutControllers)) return false;
  }
  return true;
}

struct Canvas::Walk {
  UIDrawList* list;
  std::vector<RaycastEntry>& entries;
  Writer& readings;
  bool layoutControllers = false;

  // alpha and blocked are copies, so a group changes them for this object and those below it, but
  // not for its siblings.
  void Visit(Object& o, const glm::mat4& m, float alpha, bool blocked, const Rect& clip, bool clipped) {
    // For a child, LocalMatrix has already synced the rectangle by now, so the bytes describe the
    // state after the sync.
    Canvas::Read(readings, o, layoutControllers);
    for (const auto& c : o.components()) {
      // Groups come before graphics because they also affect graphics on the same object. With 0.5
      // inherited and a group alpha of 0.5 the result is 0.25, or 0.5 if the group ignores its
      // parents.
      auto* g = As<CanvasGroup>(c.get());
      if (!g || !g->enabled()) continue;
      if (g->ignoreParentGroups) {
        alpha = g->alpha;
        blocked = !g->blocksRaycasts;
      } else {
        alpha *= g->alpha;
        blocked = blocked || !g->blocksRaycasts;
      }
    }
    const glm::vec4 clipRect =
        clipped ? glm::vec4(clip.x, clip.y, clip.width, clip.height) : glm::vec4(0, 0, -1, -1);
    for (const auto& c : o.components()) {
      auto* g = As<Graphic>(c.get());
      if (!g || !g->enabled()) continue;
      // Keeps only the x and y parts of both axes and the translation, giving a 2D matrix whose
      // inverse takes screen points to local ones.
      const glm::mat3 m2(glm::vec3(m[0].x, m[0].y, 0.f), glm::vec3(m[1].x, m[1].y, 0.f),
                         glm::vec3(m[3].x, m[3].y, 1.f));
      const bool degenerate = Graphic::Degenerate(m2);
      // Every enabled graphic is recorded, even a fully transparent one that is not emitted below.
      // A degenerate matrix gets the identity in place of an inverse, and the flag marks it.
      entries.push_back({g->SelfAs<Graphic>(), m, clip, clipped, blocked,
                         degenerate ? glm::mat3(1.f) : glm::inverse(m2), degenerate,
                         g->rectTransform()->rect()});
      if (list && alpha > 0.f && g->color.a * g->crossFadeColor.a > 0.f) g->Emit(*list, m, alpha, clipRect);
    }
    Rect childClip = clip;
    bool childClipped = clipped;
    // The mask clips only the children; this object's own graphics were recorded above with the
    // inherited clip.
    if (auto* mask = FirstOf<RectMask2D>(o); mask && mask->enabled()) {
      auto* rt = FirstOf<RectTransform>(o);
      const Rect r = rt->rect();
      // All four corners are needed because the matrix may rotate. The clip is the upright box
      // around them, so a 100 by 100 mask turned by 45 degrees clips to about 141 by 141.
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
      auto* rt = FirstOf<RectTransform>(child);
      readings(rt != nullptr);
      if (!rt) continue;  // not a UI object: nothing below it is drawn by this canvas
      Visit(child, m * LocalMatrix(*rt), alpha, blocked, childClip, childClipped);
    }
  }
};

void Canvas::Traverse(glm::vec2 screenSize, UIDrawList* list) {
  // Cleared before the early returns, so a canvas that cannot be walked ends with no entries and
  // nothing to reuse.
  entries.clear();
  readings.clear();
  reusable = false;
  if (!isRootCanvas()) return;
  // The renderer passes the drawable size; the screen follows it so that input agrees.
  if (screenSize != Screen::size())
    Screen::SetSize(static_cast<int>(screenSize.x), static_cast<int>(screenSize.y));
  auto* rt = GetComponent<RectTransform>();
  if (!rt) {
    static bool warned = false;
    if (!warned)
      LogWarning("Canvas on '" + object().name() + "' has no RectTransform; add one to draw its UI");
    warned = true;
    return;
  }
  // The order matters: layout works from the root's size, and the walk reads the rectangles that
  // layout leaves behind.
  PlaceRoot(*rt);
  LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
  Writer writer{readings};
  Walk walk{list, entries, writer};
  walk.Visit(object(), RootMatrix(), 1.f, false, Rect{}, false);
  reusable = !walk.layoutControllers;
  readScreen = screenSize;
  readScale = ScaleFactorFor(screenSize);
}

bool Canvas::Unchanged(glm::vec2 screenSize) {
  if (!reusable || screenSize != readScreen || Screen::size() != screenSize ||
      ScaleFactorFor(screenSize) != readScale)
    return false;
  // An entry whose graphic is gone must not be handed out again, so one dead reference forces a
  // new walk.
  for (const auto& e : entries)
    if (!e.graphic.Get()) return false;
  // Whether this is a root depends on the ancestors, which the recorded bytes do not cover.
  if (!isRootCanvas() || !GetComponent<RectTransform>()) return false;
  Reader reader{readings};
  bool layoutControllers = false;
  // The length check also rejects a recording that goes on after the tree has been read.
  return ReadTree(reader, object(), layoutControllers) && reader.at == readings.size();
}

void Canvas::PrepareFrame(glm::vec2 screenSize) {
  if (!Unchanged(screenSize)) Traverse(screenSize, nullptr);
}

void Canvas::BuildDrawList(UIDrawList& list, glm::vec2 screenSize) {
  Traverse(screenSize, &list);
}

void Canvas::Fields(FieldVisitor& f) {
  // The visitor gets the settings by reference and may change them, so the next PrepareFrame has
  // to walk again.
  reusable = false;
  f("sortingOrder", order);
  f("scaleMode", scaleMode);
  f("referenceResolution", referenceResolution);
  f("matchWidthOrHeight", matchWidthOrHeight);
  f("constantScaleFactor", constantScaleFactor);
}

}  // namespace tr::ui
