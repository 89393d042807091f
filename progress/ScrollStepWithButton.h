#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteRef.h"

namespace tenring {

// A horizontal list paged by two buttons: each click moves moveItemCount items and snaps the
// content to an item border. Sits on the content object of the scroll view.
class ScrollStepWithButton : public tr::Component {
 public:
  static constexpr float MOVE_TIME = 0.3f;

  tr::Ref<tr::ui::ScrollRect> scrollRect;
  tr::Ref<tr::ui::LayoutGroup> layoutGroup;  // default: the one on this object
  tr::Ref<tr::ui::RectTransform> rect;       // the content; default: this object's
  tr::Ref<tr::ui::Button> leftBtn;
  tr::Ref<tr::ui::Button> rightBtn;
  std::vector<tr::ui::SpriteRef> btnImages;   // 0 disabled, 1 enabled
  std::vector<tr::ui::SpriteState> stateBtn;  // 0 disabled, 1 enabled
  int moveItemCount = 4;
  float itemSize = 0.f;
  tr::rx::ReactiveValue<float> xRectPos{0.f};  // target scroll offset
  tr::rx::SubscriptionBag dis;

  // dir −1 pages left, +1 right.
  void Move(int dir);
  void MoveLeft() { Move(-1); }
  void MoveRight() { Move(1); }
  void SetButtons(bool left, bool right);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { moveTween.Kill(); }
  void Fields(tr::FieldVisitor& f) override {
    f("scrollRect", scrollRect);
    f("layoutGroup", layoutGroup);
    f("rect", rect);
    f("leftBtn", leftBtn);
    f("rightBtn", rightBtn);
    f("btnImages", btnImages);
    f("stateBtn", stateBtn);
    f("moveItemCount", moveItemCount);
    f("itemSize", itemSize);
  }

 private:
  static void SetButton(tr::ui::Button* b, bool on, const std::vector<tr::ui::SpriteRef>& images,
                        const std::vector<tr::ui::SpriteState>& states);

  tr::Tween moveTween;
  tr::Event<>::ScopedConnection leftConnection;
  tr::Event<>::ScopedConnection rightConnection;
  tr::Event<glm::vec2>::ScopedConnection scrollConnection;
};

}  // namespace tenring
