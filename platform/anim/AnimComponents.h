#pragma once

namespace tr {

// Registers the Animator component and the AnimationClip and AnimatorController asset types, so
// that scenes, templates and data assets can name them. Safe to call more than once.
void RegisterAnimComponents();

}  // namespace tr
