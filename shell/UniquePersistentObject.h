#pragma once
#include "platform/core/Component.h"

namespace tenring {

// Marks its object to live across scene loads, once: a later copy of the same name (the scene
// loaded again) switches itself off at creation and is destroyed at the end of the frame.
class UniquePersistentObject : public tr::Component {
 public:
  void OnCreate() override;
};

}  // namespace tenring
