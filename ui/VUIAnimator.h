#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "platform/core/Tracked.h"

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/Subscription.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/EaseNames.h"

namespace tenring {

// A panel (an image with a rectangle) with numbered states; screens move it between them by
// name ("start", "choose", "main_shop", ...). Several animators may share a name.
class VUIAnimator : public tr::Component, public tr::Tracked<VUIAnimator> {
 public:
  // The sentinels below mean "leave this property as it is" in a state.
  static constexpr glm::vec2 KEEP_POS{-1.f, -1.f};
  static constexpr glm::vec3 KEEP_SCALE{-1.f, -1.f, -1.f};
  static constexpr glm::vec4 KEEP_COLOR{0.f, 0.f, 0.f, 0.f};

  struct State {
    float time = 0.f;
    glm::vec2 pos = KEEP_POS;      // anchored position
    glm::vec3 scale = KEEP_SCALE;  // local scale
    tr::Color color = KEEP_COLOR;  // image colour
    tr::Ease ease = tr::DEFAULT_EASE;
    bool active = true;       // whether the element is visible in this state
    glm::vec3 posWorld{0.f};  // authored with the states; nothing reads it

    void Fields(tr::FieldVisitor& f) {
      f("time", time);
      f("pos", pos);
      f("scale", scale);
      f("color", color);
      f("ease", ease);
      f("active", active);
      f("posWorld", posWorld);
    }
  };

  // The kind of name, for the scene check at load (tr::RequiredNames): an animator's nameAnimator.
  static constexpr const char* NAME_KIND = "panel animator";

  bool isScene = true;  // the look-ups do not filter on it
  std::string nameAnimator;
  std::vector<State> stateList;
  tr::rx::ReactiveValue<int> state{0};
  tr::Ref<tr::ui::Image> image;
  tr::Ref<tr::ui::RectTransform> rectTrans;
  tr::Tween posTween;
  tr::Tween scaleTween;
  tr::Tween colorTween;

  void Fields(tr::FieldVisitor& f) override {
    f("isScene", isScene);
    f("nameAnimator", nameAnimator);
    f("stateList", stateList);
  }

  // Every animator named nameAnimator, inactive ones included: activates its object, then sets
  // its state (an unchanged state notifies nobody).
  static void SetState(std::string_view nameAnimator, int stateAnimator);
  // Every animator named nameAnim with at least one state: jumps to state 0 at once.
  static void SetDefault(std::string_view nameAnim);

  // Shows state x; a number outside the list does nothing.
  void Animation(int x);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void TakeElement();

  bool taken = false;
  tr::rx::Subscription stateSubscription;
};

}  // namespace tenring
