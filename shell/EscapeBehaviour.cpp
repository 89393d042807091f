/*
 * Keeps one app-wide stack of enabled components and lets a back press use up the newest live one.
 * Dead handles met on the way down are dropped.
 */
#include "shell/EscapeBehaviour.h"

#include "platform/core/Engine.h"

namespace tenring {

std::vector<tr::Ref<EscapeBehaviour>>& EscapeBehaviour::EscapeStack() {
  static std::vector<tr::Ref<EscapeBehaviour>> stack;
  return stack;
}

void EscapeBehaviour::OnEnable() {
  if (escapeReaction != EscapeReaction::None) EscapeStack().push_back(SelfAs<EscapeBehaviour>());
}

bool EscapeBehaviour::Handle() {
  auto& stack = EscapeStack();
  while (!stack.empty()) {
    tr::Ref<EscapeBehaviour> top = stack.back();
    // Popped before the reaction runs, so an entry pushed by the event's handlers lands on the
    // stack and stays there for the next press.
    stack.pop_back();
    EscapeBehaviour* entry = top.Get();
    if (!entry) continue;  // destroyed while on the stack
    switch (entry->escapeReaction) {
      case EscapeReaction::Custom:
        entry->escapeCustomEvent.Invoke();
        break;
      case EscapeReaction::Quit:
        if (tr::Engine::Exists()) tr::Engine::Get().Quit();
        break;
      // The reaction can have become None since the push; the entry still uses up the press.
      case EscapeReaction::None:
        break;
    }
    return true;
  }
  return false;
}

}  // namespace tenring
