#pragma once

namespace tenring {

// Registers the UI animation types (and the engine animator and UI types they work with)
// so that scenes and templates can name them. Safe to call more than once.
void RegisterUiAnimationComponents();

}  // namespace tenring
