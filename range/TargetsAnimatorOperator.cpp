/*
 * Checks a range location's setup and shows or hides its targets. OnEnable makes the component the
 * active one; EnableTarget and EnableAllTargets then branch on its range type, playing flip
 * animations by name for STANDARD, switching lights for LIGHT and doing nothing for CANS. They
 * rely on the names and list positions that AuthoringError checks.
 */
#include "range/TargetsAnimatorOperator.h"

namespace tenring {

namespace {
// Lights are switched by their enabled flag, so a spot can be dark while its object stays.
void SetLightOn(const tr::Ref<tr::Light>& light, bool on) {
  if (auto* l = light.Get()) l->SetEnabled(on);
}
}  // namespace

// Returns the first problem found, or an empty string when the setup fits. Each target is tested
// for null first, as the name test reads through the pointer.
std::string TargetsAnimatorOperator::AuthoringError() const {
  const std::string where = "location '" + name() + "' ";
  for (size_t i = 0; i < vStateAnimators.size(); ++i) {
    const VStateAnimator* target = vStateAnimators[i].Get();
    if (!target) return where + "field 'vStateAnimators'[" + std::to_string(i) + "] is not set";
    // EnableTarget reaches a STANDARD target by name, not through this list, so entry 1 must be
    // named "target_1".
    if (rangeType == RangeType::STANDARD && target->nameObj != TargetAnimatorName(static_cast<int>(i)))
      return where + "field 'vStateAnimators'[" + std::to_string(i) + "] is named '" + target->nameObj +
             "'; a STANDARD range flips target " + std::to_string(i) + " by the name '" +
             TargetAnimatorName(static_cast<int>(i)) + "'";
  }
  switch (rangeType) {
    case RangeType::STANDARD:
      if (vStateAnimators.empty())
        return where + "field 'vStateAnimators' is empty; a STANDARD range needs targets";
      break;
    case RangeType::LIGHT:
      // Without this test, zero targets and zero lights would pass the size comparison below.
      if (vStateAnimators.empty())
        return where + "field 'vStateAnimators' is empty; a LIGHT range needs targets";
      if (!mainLight) return where + "field 'mainLight' is not set; a LIGHT range needs its main light";
      if (targetLights.size() != vStateAnimators.size())
        return where + "field 'targetLights' has " + std::to_string(targetLights.size()) + " lights for " +
               std::to_string(vStateAnimators.size()) + " targets; a LIGHT range needs one per target";
      for (size_t i = 0; i < targetLights.size(); ++i)
        if (!targetLights[i]) return where + "field 'targetLights'[" + std::to_string(i) + "] is not set";
      break;
    case RangeType::CANS:
      if (!vStateAnimators.empty())
        return where +
               "field 'vStateAnimators' lists targets; a CANS range leaves its targets to the can manager";
      break;
  }
  return {};
}

void TargetsAnimatorOperator::OnEnable() {
  activeOperator = SelfAs<TargetsAnimatorOperator>();
}

const std::vector<tr::Ref<VStateAnimator>>& TargetsAnimatorOperator::GetTargets() {
  // Static, so the reference returned without an operator stays valid after the call.
  static const std::vector<tr::Ref<VStateAnimator>> emptyList;
  if (auto* op = activeOperator.Get()) return op->vStateAnimators;
  return emptyList;
}

void TargetsAnimatorOperator::EnableTarget(int index) {
  auto* op = activeOperator.Get();
  if (!op) return;
  switch (op->rangeType) {
    case RangeType::STANDARD:
      // State 1 is lowered and 0 raised, so playing from 1 to 0 flips the target up.
      VStateAnimator::PlayAnima(TargetAnimatorName(index), FLIP_TIME, 1.f, 0.f, tr::Ease::Linear, false);
      break;
    case RangeType::LIGHT:
      // Sets each spot, not just the chosen one, so the previous target goes dark: index 1 of
      // three lights gives off, on, off.
      for (size_t i = 0; i < op->targetLights.size(); ++i)
        SetLightOn(op->targetLights[i], static_cast<int>(i) == index);
      break;
    case RangeType::CANS:
      break;
  }
}

void TargetsAnimatorOperator::EnableAllTargets(bool flag) {
  auto* op = activeOperator.Get();
  if (!op) return;
  switch (op->rangeType) {
    case RangeType::STANDARD: {
      const int n = static_cast<int>(GetTargets().size());
      for (int i = 0; i < n; ++i)
        VStateAnimator::PlayAnima(TargetAnimatorName(i), FLIP_TIME, flag ? 1.f : 0.f, flag ? 0.f : 1.f,
                                  tr::Ease::Linear, true);
      break;
    }
    case RangeType::LIGHT:
      // The spots go off for either flag. EnableTarget leaves the main light alone, so after a
      // call with false it lights one spot in a dark hall.
      for (const auto& light : op->targetLights) SetLightOn(light, false);
      SetLightOn(op->mainLight, flag);
      break;
    case RangeType::CANS:
      break;
  }
}

}  // namespace tenring
