/*
 * Resolves state names to list indices and warns about names in the asset that lead nowhere.
 * Validation changes no data; DefaultStateIndex runs it before picking a state, and a flag keeps
 * it to one pass.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"

namespace tr {

std::string AnimatorController::DisplayName() const {
  return path().empty() ? std::string("(unnamed controller)") : path();
}

int AnimatorController::FindState(std::string_view name) const {
  // The first match wins, so a later state with the same name is not reached by name.
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::DefaultStateIndex() {
  Validate();
  if (states.empty()) return -1;
  const int found = FindState(defaultState);
  // With states Idle and Shot and a default of Walk, FindState gives -1 and index 0, Idle, is
  // used.
  return found >= 0 ? found : 0;
}

void AnimatorController::Validate() {
  if (validated) return;
  // Set before the checks, so names edited after this pass are not checked again.
  validated = true;
  const std::string where = "animator controller " + DisplayName();
  if (states.empty()) {
    LogWarning(where + ": has no states; its animators stay still");
    // The use of states.front() below relies on this return.
    return;
  }
  if (FindState(defaultState) < 0)
    LogWarning(where + ": default state '" + defaultState + "' is not one of its states; using '" +
               states.front().name + "'");
  for (const State& s : states)
    if (!s.next.empty() && FindState(s.next) < 0)
      LogWarning(where + ": state '" + s.name + "' goes next to unknown state '" + s.next +
                 "'; it returns to the default state instead");
  for (const Transition& t : transitions) {
    if (FindState(t.to) < 0)
      LogWarning(where + ": transition '" + t.trigger + "' leads to unknown state '" + t.to + "'; ignored");
    if (!t.from.empty() && FindState(t.from) < 0)
      LogWarning(where + ": transition '" + t.trigger + "' leaves unknown state '" + t.from +
                 "'; it never fires");
    if (t.trigger.empty() && t.conditions.empty())
      LogWarning(where + ": transition to '" + t.to + "' has neither a trigger nor conditions; ignored");
  }
}

}  // namespace tr
