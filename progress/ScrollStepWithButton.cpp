/*
 * Pages a horizontal list with an eased movement. A click runs Move, which computes a target
 * offset and puts it in xRectPos; the subscription made in OnEnable answers by starting a tween of
 * the content to the negated offset. Scroll events then switch each button on or off by position.
 * OnDisable undoes the wiring.
 */
#include "progress/ScrollStepWithButton.h"

#include "platform/core/Object.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "range/VSound.h"

namespace tenring {

void ScrollStepWithButton::OnEnable() {
  if (!layoutGroup)
    if (auto* own = GetComponent<tr::ui::LayoutGroup>()) layoutGroup = own->SelfAs<tr::ui::LayoutGroup>();
  if (!rect) rect = tr::ui::RectTransform::Of(object()).SelfAs<tr::ui::RectTransform>();

  if (auto* b = leftBtn.Get()) leftConnection = b->onClick.Connect([this] { Move(-1); });
  if (auto* b = rightBtn.Get()) rightConnection = b->onClick.Connect([this] { Move(1); });

  xRectPos
      .Subscribe([this](float x) {
        tr::Ref<tr::ui::RectTransform> content = rect;
        if (!content) return;
        // Killed first, so that quick clicks never leave two tweens writing the same position; the
        // new one starts from where the content is now.
        moveTween.Kill();
        // Both lambdas hold their own copy of the reference and test it on each call, since the
        // content may go away during the move.
        moveTween = tr::To<float>([content] { return content ? content->anchoredPosition().x : 0.f; },
                                  [content](float v) {
                                    if (!content) return;
                                    glm::vec2 p = content->anchoredPosition();
                                    p.x = v;
                                    content->SetAnchoredPosition(p);
                                  },
                                  -x, MOVE_TIME, content->LifeTokenOf());
      })
      .AddTo(dis);

  if (auto* sr = scrollRect.Get())
    scrollConnection = sr->onValueChanged.Connect([this](glm::vec2 pos) {
      const float h = pos.x;
      // Within one hundredth of either end counts as the end, so small scroll inaccuracies do not
      // leave a useless button on.
      if (h <= 0.01f)
        SetButtons(false, true);
      else
        SetButtons(true, h < 0.99f);
    });
}

void ScrollStepWithButton::OnDisable() {
  dis.Clear();
  leftConnection.Disconnect();
  rightConnection.Disconnect();
  scrollConnection.Disconnect();
}

void ScrollStepWithButton::Move(int dir) {
  VSound::Click();
  tr::ui::LayoutGroup* layout = layoutGroup.Get();
  tr::ui::RectTransform* content = rect.Get();
  const float g = itemSize + (layout ? layout->spacing : 0.f);
  const float p = content ? -content->anchoredPosition().x : 0.f;
  // A step below one unit truncates to 0, which the next line must not divide by.
  const int divisor = static_cast<int>(g);
  // With itemSize 100, spacing 10 and the content at -250, p is 250 and r is 30; without padding,
  // a right click of four items targets 440 + 220 = 660.
  const float r = divisor == 0 ? 0.f : static_cast<float>(static_cast<int>(p) % divisor);
  const float padding = layout ? static_cast<float>(layout->padding.left) : 0.f;
  // Snaps to an item border, then moves whole pages.
  xRectPos = static_cast<float>(dir) * static_cast<float>(moveItemCount) * g + (p - r) + padding + 0.0001f;
}

void ScrollStepWithButton::SetButton(tr::ui::Button* b, bool on, const std::vector<tr::ui::SpriteRef>& images,
                                     const std::vector<tr::ui::SpriteState>& states) {
  if (!b) return;
  b->SetInteractable(on);
  // Lists with fewer than two entries leave the button's look unchanged.
  if (images.size() > 1) {
    tr::ui::Image* img = b->image();
    if (!img) img = b->GetComponent<tr::ui::Image>();
    if (img) img->sprite = images[on ? 1 : 0];
  }
  if (states.size() >= 2) b->spriteState = states[on ? 1 : 0];
}

void ScrollStepWithButton::SetButtons(bool left, bool right) {
  if (!leftBtn && !rightBtn) return;
  SetButton(leftBtn.Get(), left, btnImages, stateBtn);
  SetButton(rightBtn.Get(), right, btnImages, stateBtn);
}

}  // namespace tenring
