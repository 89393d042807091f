#pragma once

namespace tenring {

// Registers the shared widgets (buttons, switches, value texts, paged lists, pooled items,
// toasts), the progress holder and its assets, and the engine's UI types they sit on; hands the
// sound setting to the sound manager. Safe to call more than once.
void RegisterProgressComponents();

}  // namespace tenring
