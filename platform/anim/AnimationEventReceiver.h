#pragma once
#include <string_view>

namespace tr {

// Implemented by components that answer the events of animation clips. An Animator hands every
// event of its clip to each component of its own object that implements this, the way a clip
// names a method to call on its object: {"function": "SendEvent", "stringParameter": "shell"}.
// A receiver may set triggers, play states, swap controllers or destroy the object; the animator
// stops delivering the rest of that pass when its state changed or it was destroyed.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(std::string_view function, std::string_view stringParameter) = 0;
};

}  // namespace tr
