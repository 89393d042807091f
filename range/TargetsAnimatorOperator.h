#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/render/Light.h"
#include "ui/VStateAnimator.h"

namespace tenring {

// What targets a range location has and how they are shown and hidden. Each location carries one;
// the one enabled last is the active one, and every static operation acts on it.
class TargetsAnimatorOperator : public tr::Component {
 public:
  enum class RangeType { STANDARD = 0, LIGHT = 1, CANS = 2 };

  // Target i of a STANDARD range also answers to the state animator named this + i; its state 0 is
  // the raised (shown) pose and 1 the lowered one.
  static constexpr const char* TARGET_ANIMATOR_PREFIX = "target_";
  static constexpr float FLIP_TIME = 0.3f;  // seconds a target takes to flip up or down

  std::vector<tr::Ref<VStateAnimator>> vStateAnimators;  // the targets, in order
  RangeType rangeType = RangeType::STANDARD;
  tr::Ref<tr::Light> mainLight;                  // LIGHT: the hall's light
  std::vector<tr::Ref<tr::Light>> targetLights;  // LIGHT: one spot light per target

  void Fields(tr::FieldVisitor& f) override {
    f("vStateAnimators", vStateAnimators);
    f("rangeType", rangeType);
    f("mainLight", mainLight);
    f("targetLights", targetLights);
  }
  // A location whose targets or lights do not fit its range type is rejected at load.
  std::string AuthoringError() const override;
  void OnEnable() override;

  // The operator of the location enabled last, or nullptr when none lives.
  static TargetsAnimatorOperator* ActiveOperator() { return activeOperator.Get(); }
  // The active location's targets; an empty list when there is no operator.
  static const std::vector<tr::Ref<VStateAnimator>>& GetTargets();
  // Shows one target: flips it up (STANDARD, always from the lowered pose) or lights only its spot
  // (LIGHT; an index outside the lights darkens every spot). Nothing on CANS or without an operator.
  static void EnableTarget(int index);
  // Shows or hides every target from where each one is (STANDARD), or turns every spot off and the
  // main light on exactly when flag (LIGHT). Nothing on CANS or without an operator.
  static void EnableAllTargets(bool flag);

  static std::string TargetAnimatorName(int index) { return TARGET_ANIMATOR_PREFIX + std::to_string(index); }

 private:
  static inline tr::Ref<TargetsAnimatorOperator> activeOperator;
};

}  // namespace tenring

template <>
struct tr::EnumNames<tenring::TargetsAnimatorOperator::RangeType> {
  static constexpr std::array names{"STANDARD", "LIGHT", "CANS"};
};
