#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "platform/core/Tracked.h"

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/Subscription.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace tenring {

// Moves its object between key poses by a continuous state: a value k + f (0 <= f < 1) shows pose
// k blended by f towards pose k + 1. Callers drive it by name ("trigger", "hammer", the targets),
// never by reference; several animators may share a name.
class VStateAnimator : public tr::Component, public tr::Tracked<VStateAnimator> {
 public:
  struct State {
    glm::vec3 pos{0.f};    // local position
    glm::vec3 rot{0.f};    // local rotation, Euler degrees
    glm::vec3 scale{1.f};  // local scale
    void Fields(tr::FieldVisitor& f) {
      f("pos", pos);
      f("rot", rot);
      f("scale", scale);
    }
  };

  // The kind of name, for the scene check at load (tr::RequiredNames): an animator's nameObj.
  static constexpr const char* NAME_KIND = "state animator";

  bool isScene = true;  // authored; the lookups do not filter on it
  std::string nameObj;
  std::vector<State> stateList;
  tr::rx::ReactiveValue<float> stateValue{0.f};  // kept across disable and enable
  tr::Tween mainTween;                           // the running state tween, at most one

  void Fields(tr::FieldVisitor& f) override {
    f("isScene", isScene);
    f("nameObj", nameObj);
    f("stateList", stateList);
  }

  // Tweens the state of every animator named nameAnim, inactive ones included.
  static void PlayAnima(std::string_view nameAnim, float time, float start, float end,
                        tr::Ease easy = tr::Ease::Linear, bool isCurrentPos = true);
  // Sets the state of every animator named nameAnim whose object is active in the hierarchy.
  static void SetStateValue(std::string_view nameAnim, float valueAnim);
  // The first animator named nameAnim (inactive ones included), or nullptr.
  static VStateAnimator* FindAnimator(std::string_view nameAnim);

  // Kills the running state tween (without completing it) and tweens the state from the current
  // value (isCurrentPos) or from start to end over time seconds.
  void TweenAnimator(float time, float start, float end, tr::Ease easy, bool isCurrentPos);
  // Shows the pose for the current state. A value below 0 or at or past the last pose number
  // leaves the transform as it is.
  void Change();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  tr::rx::Subscription stateSubscription;
};

}  // namespace tenring
