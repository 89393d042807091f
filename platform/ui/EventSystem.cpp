/*
 * Turns a frame's pointer events into calls on UI handlers. DispatchInput prepares the canvases,
 * then Process raycasts each event, updates that pointer's entry in pointers and goes on to
 * UpdateHover, Press, Move or Release. The entry lives between events: Press stores who will get
 * the release, the click and the drag, and the later steps read it back. Handlers may destroy
 * objects, so stored targets are weak handles that are resolved again before use.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"

namespace tr::ui {
namespace {
// The event system created last; the static queries answer through it and give nothing while it is
// null.
EventSystem* instance = nullptr;

// Every active, enabled component of o that implements H, as weak handles: a handler may
// destroy the others.
template <class H>
std::vector<Ref<Component>> HandlersOn(const Object& o) {
  std::vector<Ref<Component>> out;
  for (const auto& c : o.components())
    if (As<H>(c.get()) && c->isActiveAndEnabled()) out.push_back(c->Self());
  return out;
}

// The nearest object, from start up through its ancestors, with a handler of H.
template <class H>
Object* HandlerObject(Object* start) {
  for (Object* o = start; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    if (!o->IsDestroyed() && !HandlersOn<H>(*o).empty()) return o;
  return nullptr;
}

// Calls every H component of target from a snapshot, checking each one again just before its call,
// because an earlier handler may have destroyed or disabled it. The result tells whether the
// snapshot held any handler, not whether a call was made.
template <class H, class F>
bool Execute(Object* target, F&& call) {
  if (!target || target->IsDestroyed()) return false;
  auto handlers = HandlersOn<H>(*target);
  for (auto& ref : handlers)
    if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) call(*As<H>(c));
  return !handlers.empty();
}

// A handle can still resolve to an object whose destruction has begun, so both conditions are
// tested.
Object* Alive(const Ref<Object>& r) {
  Object* o = r.Get();
  return o && !o->IsDestroyed() ? o : nullptr;
}

// Touches and any other id that is not the right or middle mouse button count as Left.
InputButton ButtonOf(int pointerId) {
  if (pointerId == Input::MOUSE_RIGHT) return InputButton::Right;
  if (pointerId == Input::MOUSE_MIDDLE) return InputButton::Middle;
  return InputButton::Left;
}
}  // namespace

EventSystem::EventSystem() {
  if (!Input::Instance())
    LogWarning("EventSystem created before Input: create Input first so it sees this frame's pointers");
  if (instance) LogWarning("A second EventSystem replaces the first");
  instance = this;
  Engine::Get().AddSystem(this);
}

EventSystem::~EventSystem() {
  if (Engine::Exists()) Engine::Get().RemoveSystem(this);
  // A newer event system that took over stays current when the replaced one is destroyed.
  if (instance == this) instance = nullptr;
}

EventSystem* EventSystem::current() {
  return instance;
}

// Drops the pointer states without sending up, exit or drag end events.
void EventSystem::Shutdown() {
  pointers.clear();
}

// The result points into the map, so it must not be kept past the frame: a lifted touch is erased
// at the next DispatchInput.
const PointerEventData* EventSystem::Pointer(int pointerId) const {
  auto it = pointers.find(pointerId);
  return it == pointers.end() ? nullptr : &it->second.data;
}

void EventSystem::Prepare() {
  // Recorded so that later raycasts in this frame skip the preparation.
  preparedFrame = Time::frameCount();
  const glm::vec2 screen = Screen::size();
  for (Canvas* c : Canvas::RootsTopmostFirst()) c->PrepareFrame(screen);
}

EventSystem::Hit EventSystem::Raycast(glm::vec2 p) {
  // Queries between input phases see this frame's layout, not the last dispatch's.
  if (preparedFrame != Time::frameCount()) Prepare();
  // Goes from front to back: topmost canvas first, and within it the entries in reverse, as the
  // last drawn lies on top. The first graphic that accepts the point ends the search.
  for (Canvas* canvas : Canvas::RootsTopmostFirst()) {
    const auto& entries = canvas->raycastEntries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      Graphic* g = it->graphic.Get();
      if (!g || it->blocked || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
      if (it->clipped && !it->clip.Contains(p)) continue;
      // A matrix with scale 0 has no inverse, so screenToLocal cannot be used.
      if (it->degenerate) continue;
      // The entries hold the last walk's geometry, so the rectangle it recorded is current too.
      if (g->RaycastLocal(p, glm::vec2(it->screenToLocal * glm::vec3(p, 1.f)), it->rect)) return {g, canvas};
    }
  }
  return {};
}

Object* EventSystem::RaycastTopmost(glm::vec2 screenPoint) {
  if (!instance) return nullptr;
  Graphic* g = instance->Raycast(screenPoint).graphic;
  return g ? &g->object() : nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
  if (!instance) return false;
  // The stored position is cast again, so the answer follows graphics that moved under a resting
  // pointer.
  auto it = instance->pointers.find(pointerId);
  return it != instance->pointers.end() && instance->Raycast(it->second.data.position).graphic != nullptr;
}

void EventSystem::DispatchInput() {
  // Touches lifted last frame are forgotten now; they answered IsPointerOverUI until here.
  std::erase_if(pointers, [](const auto& kv) { return kv.second.forgetNextFrame; });
  // The erase above comes before the early return, so lifted touches are dropped in frames without
  // events too.
  const auto& events = Input::PointerEvents();
  if (events.empty()) return;
  Prepare();
  for (const PointerEvent& e : events) Process(e);
}

// Compares the ancestor chains of the old and new object. Going from C in B in A to D in A exits
// C, then B, and enters D; A hears nothing. Exits run from the inside out, enters from the outside
// in.
void EventSystem::UpdateHover(PointerState& s, Object* now) {
  Object* before = Alive(s.data.pointerEnter);
  if (before == now) return;
  // Exit the objects that the pointer left, enter the ones it reached; the common ancestors stay.
  std::vector<Object*> oldChain, newChain;
  for (Object* o = before; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    oldChain.push_back(o);
  for (Object* o = now; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    newChain.push_back(o);
  // Stored before the handlers run, so they see the new object in pointerEnter, even during an
  // exit.
  s.data.pointerEnter = now ? now->Self() : Ref<Object>();
  std::vector<Ref<Object>> exits, enters;
  for (Object* o : oldChain)
    if (std::find(newChain.begin(), newChain.end(), o) == newChain.end()) exits.push_back(o->Self());
  for (Object* o : newChain)
    if (std::find(oldChain.begin(), oldChain.end(), o) == oldChain.end()) enters.push_back(o->Self());
  const PointerEventData data = s.data;
  for (auto& r : exits) Execute<IPointerExitHandler>(Alive(r), [&](auto& h) { h.OnPointerExit(data); });
  for (auto it = enters.rbegin(); it != enters.rend(); ++it)
    Execute<IPointerEnterHandler>(Alive(*it), [&](auto& h) { h.OnPointerEnter(data); });
}

void EventSystem::Process(const PointerEvent& e) {
  // Creates the state at a pointer's first event. The reference stays valid when other pointers
  // are added, as unordered_map does not move its elements.
  auto& s = pointers[e.pointerId];
  s.forgetNextFrame = false;
  s.data.pointerId = e.pointerId;
  s.data.isTouch = e.isTouch;
  s.data.button = ButtonOf(e.pointerId);
  s.data.delta = e.type == PointerEvent::Type::Scroll ? glm::vec2(0.f) : e.position - s.data.position;
  s.data.position = e.position;
  s.data.scrollDelta = glm::vec2(0.f);
  const Hit hit = Raycast(e.position);
  Object* over = hit.graphic ? &hit.graphic->object() : nullptr;
  s.data.pointerCurrentRaycast = over ? over->Self() : Ref<Object>();

  switch (e.type) {
    case PointerEvent::Type::Down:
      if (s.down) Release(s, hit);  // a lost release: end the old press first
      // A finger may land far from its last position; that jump is no movement.
      s.data.delta = glm::vec2(0.f);
      UpdateHover(s, over);
      Press(s, hit);
      break;
    case PointerEvent::Type::Move:
      UpdateHover(s, over);
      if (s.down) Move(s);
      break;
    case PointerEvent::Type::Up:
      // Comes before the hover is cleared, so up and click handlers run before the exits of a
      // lifted touch.
      if (s.down) Release(s, hit);
      // A lifted finger is no longer over anything; a mouse stays where it is.
      if (e.isTouch) {
        UpdateHover(s, nullptr);
        s.forgetNextFrame = true;
      }
      break;
    case PointerEvent::Type::Scroll: {
      // Reset to zero above for every event, so only a scroll event shows wheel steps.
      s.data.scrollDelta = e.scroll;
      const PointerEventData data = s.data;
      Execute<IScrollHandler>(HandlerObject<IScrollHandler>(over), [&](auto& h) { h.OnScroll(data); });
      break;
    }
  }
}

void EventSystem::Press(PointerState& s, const Hit& hit) {
  Object* over = hit.graphic ? &hit.graphic->object() : nullptr;
  s.down = true;
  s.data.pressPosition = s.data.position;
  s.data.dragging = false;
  s.data.eligibleForClick = true;
  s.data.rawPointerPress = over ? over->Self() : Ref<Object>();
  const float scale =
      hit.canvas ? hit.canvas->scaleFactor() : Canvas::ScaleFor(Screen::size(), {1920.f, 1080.f}, 0.5f);
  // With a threshold of 10 and a canvas scale of 1.5 the pointer must travel 15 window pixels.
  s.dragThresholdPixels = dragThreshold * scale;

  Object* press = HandlerObject<IPointerDownHandler>(over);
  Object* click = HandlerObject<IPointerClickHandler>(over);
  Object* drag = HandlerObject<IDragHandler>(over);
  // Without a down handler the click handler's object counts as pressed: it gets no down call, but
  // a drag by another object can still cancel its click in Move.
  s.data.pointerPress = press ? press->Self() : (click ? click->Self() : Ref<Object>());
  s.clickHandler = click ? click->Self() : Ref<Object>();
  s.data.pointerDrag = drag ? drag->Self() : Ref<Object>();

  const PointerEventData data = s.data;
  Execute<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(data); });
  Execute<IInitializePotentialDragHandler>(drag, [&](auto& h) { h.OnInitializePotentialDrag(data); });
}

// Does nothing until the threshold is reached. The event that reaches it sends the drag begin and
// the first drag move together.
void EventSystem::Move(PointerState& s) {
  Object* drag = Alive(s.data.pointerDrag);
  if (!drag) return;
  if (!s.data.dragging) {
    if (glm::length(s.data.position - s.data.pressPosition) < s.dragThresholdPixels) return;
    // The drag takes the pointer over: a pressed object that does not drag is released now.
    if (Object* press = Alive(s.data.pointerPress); press && press != drag) {
      const PointerEventData data = s.data;
      Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data); });
      // Cleared so that Release does not send a second up to the same object.
      s.data.pointerPress = Ref<Object>();
      s.data.eligibleForClick = false;
    }
    // Set before the copy, so OnBeginDrag already sees dragging as true.
    s.data.dragging = true;
    const PointerEventData data = s.data;
    Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(data); });
  }
  const PointerEventData data = s.data;
  // Resolved again, because OnBeginDrag may have destroyed the dragged object.
  Execute<IDragHandler>(Alive(s.data.pointerDrag), [&](auto& h) { h.OnDrag(data); });
}

// Sends up, then click, then drag end, and clears the press state last. The handlers share one
// copy taken at the start, so they still see who was pressed and whether a drag ran.
void EventSystem::Release(PointerState& s, const Hit& hit) {
  Object* over = hit.graphic ? &hit.graphic->object() : nullptr;
  s.down = false;
  const PointerEventData data = s.data;
  Object* press = Alive(s.data.pointerPress);
  Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data); });
  Object* click = Alive(s.clickHandler);
  // Compares the handler objects, not the graphics hit: pressing a button's background and
  // releasing over its label still clicks when both lead up to the same handler.
  if (click && s.data.eligibleForClick && HandlerObject<IPointerClickHandler>(over) == click)
    Execute<IPointerClickHandler>(click, [&](auto& h) { h.OnPointerClick(data); });
  if (s.data.dragging)
    Execute<IEndDragHandler>(Alive(s.data.pointerDrag), [&](auto& h) { h.OnEndDrag(data); });
  s.data.dragging = false;
  s.data.eligibleForClick = false;
  s.data.pointerPress = Ref<Object>();
  s.data.pointerDrag = Ref<Object>();
  s.data.rawPointerPress = Ref<Object>();
  s.clickHandler = Ref<Object>();
}

}  // namespace tr::ui
