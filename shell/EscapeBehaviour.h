#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace tenring {

// Turns the back key into a last-opened-first-handled action. An enabled component with a
// reaction goes on a stack shared by every scene for the life of the app (again each time it is
// enabled; disabling leaves it there), and one back press handles the top one: Quit quits,
// Custom raises escapeCustomEvent. The press reaches the stack through BackKey, after an open
// popup and before the screen's own handler, so that one press does one thing.
//
// The stack holds weak handles: a component destroyed while on it (its scene unloaded, its
// panel's copy destroyed) is skipped and dropped, never called.
class EscapeBehaviour : public tr::Component {
 public:
  enum class EscapeReaction { None = 0, Quit = 1, Custom = 2 };

  EscapeReaction escapeReaction = EscapeReaction::None;
  tr::Event<> escapeCustomEvent;  // what Custom does; the panel's owner connects it

  static std::vector<tr::Ref<EscapeBehaviour>>& EscapeStack();
  // Handles one back press: pops the top live entry and acts on its reaction. False when the
  // stack held no live entry (the press then goes on to the screen's handler).
  static bool Handle();
  // The same as Handle, for a button's click.
  void EscapeHandle() { Handle(); }

  void OnEnable() override;
  void Fields(tr::FieldVisitor& f) override { f("escapeReaction", escapeReaction); }
};

}  // namespace tenring

template <>
struct tr::EnumNames<tenring::EscapeBehaviour::EscapeReaction> {
  static constexpr std::array names{"None", "Quit", "Custom"};
};
