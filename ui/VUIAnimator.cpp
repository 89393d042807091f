/*
 * Moves, scales and recolours interface elements between listed states. SetState writes the state
 * of each animator with the given name; the subscription made in OnEnable passes the number to
 * Animation, which starts a tween for each property the state does not keep. The end of the
 * position tween may then hide the element. SetDefault instead writes the first state's values
 * directly, without tweens.
 */
#include "ui/VUIAnimator.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TweenManager.h"

namespace tenring {
namespace {
// Pauses a running tween; the caller replaces the handle.
void PauseIfPlaying(tr::Tween& t) {
  if (t.IsPlaying()) t.Pause();
}
// A paused tween nobody can reach again would stay in the manager for the life of the object.
void Replace(tr::Tween& slot, tr::Tween next) {
  // A tween still playing is left alone; Animation pauses all three before it gets here.
  if (slot && !slot.IsPlaying()) slot.Kill();
  slot = next;
}
}  // namespace

void VUIAnimator::SetState(std::string_view nameAnimator, int stateAnimator) {
  for (auto* animator : VUIAnimator::Loaded()) {
    if (animator->nameAnimator != nameAnimator) continue;
    // Must precede the write: OnDisable drops the subscription, so an inactive object would have
    // no listener to start the tweens.
    animator->object().SetActive(true);
    animator->state = stateAnimator;
  }
}

void VUIAnimator::SetDefault(std::string_view nameAnim) {
  for (auto* animator : VUIAnimator::Loaded()) {
    if (animator->nameAnimator != nameAnim || animator->stateList.empty()) continue;
    // The element may never have been enabled, so its references may still be unset. This also
    // marks it as taken, and a later first OnEnable then skips its ForceNotify.
    animator->TakeElement();
    const State& s = animator->stateList.front();
    if (auto* rt = animator->rectTrans.Get()) rt->SetAnchoredPosition(s.pos);
    animator->transform().SetLocalScale(s.scale);
    if (auto* img = animator->image.Get()) img->color = s.color;
    animator->state = 0;
  }
}

void VUIAnimator::TakeElement() {
  // A flag rather than a test of image, since an element without an Image leaves that reference
  // empty.
  if (taken) return;
  taken = true;
  if (auto* img = GetComponent<tr::ui::Image>()) image = img->SelfAs<tr::ui::Image>();
  rectTrans = tr::ui::RectTransform::Of(object()).SelfAs<tr::ui::RectTransform>();
}

void VUIAnimator::Animation(int x) {
  if (x < 0 || x >= static_cast<int>(stateList.size())) return;
  const State s = stateList[static_cast<size_t>(x)];
  if (s.active) object().SetActive(true);
  // All three stop even where the new state keeps a property, so a kept scale freezes at the value
  // it has reached.
  PauseIfPlaying(posTween);
  PauseIfPlaying(scaleTween);
  PauseIfPlaying(colorTween);

  if (s.pos != KEEP_POS) {
    // The functions hold a Ref and test it at each use, so they do nothing once the element is
    // gone.
    tr::Ref<tr::ui::RectTransform> rt = rectTrans;
    Replace(posTween, tr::To<glm::vec2>([rt] { return rt ? rt->anchoredPosition() : glm::vec2(0.f); },
                                        [rt](glm::vec2 v) {
                                          if (rt) rt->SetAnchoredPosition(v);
                                        },
                                        s.pos, s.time, LifeTokenOf())
                          .SetEase(s.ease));
  }
  if (s.scale != KEEP_SCALE)
    Replace(scaleTween, tr::tweens::LocalScale(transform(), s.scale, s.time).SetEase(s.ease));
  if (s.color != KEEP_COLOR) {
    tr::Ref<tr::ui::Image> img = image;
    Replace(colorTween, tr::To<glm::vec4>([img] { return img ? img->color : tr::Color(1.f); },
                                          [img](glm::vec4 v) {
                                            if (img) img->color = v;
                                          },
                                          s.color, s.time, LifeTokenOf())
                            .SetEase(s.ease));
  }
  // Hides the element once it has moved away, when the state in force then is an invisible one.
  posTween.OnComplete([this] {
    // SetState does not check its number, so the state can lie outside the list; Animation ignores
    // such a number and so does this.
    const int now = state.Value();
    if (now < 0 || now >= static_cast<int>(stateList.size())) return;
    if (!stateList[static_cast<size_t>(now)].active && tr::Engine::Exists() &&
        !tr::Engine::Get().QuitRequested())
      object().SetActive(false);
  });
}

void VUIAnimator::OnEnable() {
  if (!taken) {
    // The references must be set before a notification can lead to Animation, which copies them
    // into its tweens.
    TakeElement();
    state.ForceNotify(0);
  }
  stateSubscription.Dispose();
  stateSubscription = state.Subscribe([this](int x) { Animation(x); });
}

void VUIAnimator::OnDisable() {
  stateSubscription.Dispose();
}

void VUIAnimator::OnDestroy() {
  stateSubscription.Dispose();
  // The completion function captures this, so the position tween must end with the component.
  posTween.Kill();
  scaleTween.Kill();
  colorTween.Kill();
}

}  // namespace tenring
