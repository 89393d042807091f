#include "ui/VAnimator.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/rx/FrameSources.h"
#include "platform/tween/EngineTweens.h"

namespace tenring {

void VAnimator::OnEnable() {
  dis.Clear();
  if (!image)
    if (auto* own = GetComponent<tr::ui::Image>()) image = own->SelfAs<tr::ui::Image>();
  currentFrame = 0;
  currentLoopCount = 0;
  if (auto* img = image.Get()) img->color = tr::Color(1.f);
  PlayAnima();
}

void VAnimator::OnDisable() {
  StopAnima();
}

void VAnimator::StopAnima() {
  dis.Clear();
}

void VAnimator::PlayAnima() {
  if (frameList.empty() || currentFrame < 0 || currentFrame >= static_cast<int>(frameList.size())) return;
  const Frame& frame = frameList[static_cast<size_t>(currentFrame)];
  if (auto* img = image.Get()) img->sprite = frame.sprite;
  const float duration = tr::Random::Range(frame.timeMin, frame.timeMax);
  // A frame of no time would advance inside its own subscription, and an endless animation of
  // such frames would never return: it stays one frame instead.
  auto wait = duration > 0.f ? tr::rx::Timer(duration) : tr::rx::TimerFrame(1);
  wait.Subscribe([this](std::int64_t) { Advance(); }).AddTo(dis);
}

void VAnimator::Advance() {
  ++currentFrame;
  if (currentFrame >= static_cast<int>(frameList.size())) {
    currentFrame = 0;
    ++currentLoopCount;
    if (loopCount != 0 && currentLoopCount >= loopCount) {
      if (auto* img = image.Get()) {
        tr::Ref<tr::ui::Image> target = image;
        tr::tweens::Float(
            *img, [target] { return target ? target->color.a : 0.f; },
            [target](float a) {
              if (target) target->color.a = a;
            },
            0.f, FADE_TIME);
      }
      // Not in the bag: disabling the object does not cancel the hiding.
      tr::rx::Timer(FADE_TIME).Subscribe([this](std::int64_t) { object().SetActive(false); }).AddTo(this);
      return;
    }
  }
  PlayAnima();
}

}  // namespace tenring
