#pragma once

namespace tenring {

// Registers the shared widgets (buttons, switches, value texts, paged lists, pooled items,
// toasts) and the engine's UI types they sit on. Safe to call more than once.
void RegisterProgressComponents();

}  // namespace tenring
