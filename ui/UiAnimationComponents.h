#pragma once

namespace tenring {

// Registers VStateAnimator and VAnimatorEvent (and the engine's animator types they work with)
// so that scenes and templates can name them. Safe to call more than once.
void RegisterUiAnimationComponents();

}  // namespace tenring
