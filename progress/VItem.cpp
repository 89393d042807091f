/*
 * Indexes an item's object tree by name and answers lookups for the kinds of part its isTake flags
 * ask for. Collect fills res at creation, and the getters share Find, which gathers again if res
 * is empty. Enabling and disabling flow through isActive, whose subscription stamps the time of
 * last use.
 */
#include "progress/VItem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace tenring {
namespace {
template <class T>
tr::Ref<T> Own(const tr::Object& o, bool take) {
  if (!take) return {};
  T* c = o.GetComponent<T>();
  return c ? c->template SelfAs<T>() : tr::Ref<T>();
}
}  // namespace

void VItem::OnCreate() {
  Collect();
  isActive
      .Subscribe([this](bool) {
        // Runs on disabling as well as enabling, so a hidden item's time is the moment it was
        // hidden.
        if (!isNotDestroy) lastUseTime = static_cast<float>(tr::Time::time());
      })
      .AddTo(this);
}

void VItem::Collect() {
  res.clear();
  if (!isTakeRect && !isTakeImage && !isTakeText && !isTakeBtn) return;
  const tr::Object* self = &object();
  object().VisitTree(true, [&](const tr::Object& o) {
    // The root is filed as SELF, whatever its object is called.
    res.push_back({&o == self ? std::string(SELF) : o.name(), Own<tr::ui::RectTransform>(o, isTakeRect),
                   Own<tr::ui::Image>(o, isTakeImage), Own<tr::ui::Text>(o, isTakeText),
                   Own<tr::ui::Button>(o, isTakeBtn)});
    return true;
  });
}

template <class T>
T* VItem::Find(std::string_view name, tr::Ref<T> Res::*member, const char* kind) {
  if (res.empty()) Collect();
  bool named = false;
  for (const Res& r : res) {
    if (r.nameObject != name) continue;
    named = true;
    // Names may repeat: an object of this name without the wanted part is passed over, and a later
    // one can still answer.
    if (T* found = (r.*member).Get()) return found;
  }
  if (!named)
    tr::LogError("Не найден объект <color=#ff4444><b>" + std::string(name) + "</b></color>");
  else
    tr::LogError("Не найден <color=#ffff44>" + std::string(kind) + "</color> у объекта <color=#ff4444><b>" +
                 std::string(name) + "</b></color>");
  return nullptr;
}

tr::ui::RectTransform* VItem::GetRect(std::string_view name) {
  return Find(name, &Res::rect, "RectTransform");
}
tr::ui::Image* VItem::GetImage(std::string_view name) {
  return Find(name, &Res::image, "Image");
}
tr::ui::Text* VItem::GetText(std::string_view name) {
  return Find(name, &Res::txt, "Text");
}
tr::ui::Button* VItem::GetBtn(std::string_view name) {
  return Find(name, &Res::btn, "Button");
}

void VItem::DestroyItem() {
  removals.OnNext(this);
  // A listener may already have destroyed the item during the announcement.
  if (!IsDestroyed()) tr::Destroy(static_cast<tr::Component*>(this));
}

}  // namespace tenring
