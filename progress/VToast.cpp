/*
 * Puts a message on a toast found in a loaded scene and runs one cycle of fade-in, wait and
 * fade-out. Show wakes the object, resets it through Prepare, then starts the fade and a timer for
 * the reverse fade. All cycles share one tween and one timer bag, so a new message replaces the
 * running cycle.
 */
#include "progress/VToast.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/rx/FrameSources.h"
#include "platform/tween/EngineTweens.h"

namespace tenring {

void VToast::Show(const std::string& message) {
  VToast* toast = nullptr;
  for (auto* t : VToast::Loaded()) {
    const tr::Scene* scene = t->object().scene();
    if (scene && scene->isLoaded()) {
      toast = t;
      break;
    }
  }
  if (!toast) {
    tr::LogError("Не могу найти toast");
    return;
  }
  toast->object().SetActive(true);
  toast->Prepare();
  // Drops a fade-out still waiting from an earlier message, which would otherwise cut this one
  // short.
  toast->disTimer->Clear();
  if (auto* text = toast->uiText.Get()) text->text = message;
  toast->FadeTo(1.f);
  tr::rx::Timer(toast->showTime, tr::rx::Clock::REAL)
      .Subscribe([toast](std::int64_t) { toast->FadeTo(0.f); })
      .AddTo(*toast->disTimer);
}

void VToast::OnStart() {
  // The bag already exists when Show ran before the first start; hiding the object then would
  // swallow that message.
  if (!disTimer) object().SetActive(false);
}

// A hidden toast forgets its pending fade-out; the next Show starts afresh.
void VToast::OnDisable() {
  if (disTimer) disTimer->Clear();
}

void VToast::Prepare() {
  if (!canvasGroup)
    if (auto* g = GetComponent<tr::ui::CanvasGroup>()) canvasGroup = g->SelfAs<tr::ui::CanvasGroup>();
  if (!uiText)
    if (auto* t = object().GetComponentInChildren<tr::ui::Text>(true)) uiText = t->SelfAs<tr::ui::Text>();
  if (!disTimer) disTimer = std::make_unique<tr::rx::SubscriptionBag>();
  fade.Kill();
  if (auto* g = canvasGroup.Get()) g->alpha = 0.f;
}

void VToast::FadeTo(float alpha) {
  fade.Kill();
  auto* g = canvasGroup.Get();
  if (!g) return;
  // The tween's callbacks hold a Ref and test it, as the group may be gone before the fade ends.
  tr::Ref<tr::ui::CanvasGroup> group = canvasGroup;
  fade = tr::tweens::Float(
             *g, [group] { return group ? group->alpha : 0.f; },
             [group](float a) {
               if (group) group->alpha = a;
             },
             alpha, animaTime)
             .SetUpdate(true);
}

}  // namespace tenring
