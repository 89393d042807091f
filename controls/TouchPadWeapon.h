#pragma once
#include "platform/core/Component.h"
#include "platform/rx/ReactiveValue.h"

namespace tenring {

// Fire-mode aiming and the ray shot. The aim, the sway and the ray itself come with the range;
// until then a shot is cast nowhere.
class TouchPadWeapon : public tr::Component {
 public:
  tr::rx::ReactiveValue<bool> isAim{false};
  bool triggerInstantAim = false;
  bool IsShopOffset = false;
  int rayShots = 0;  // shots cast so far
  // The target mode: 0 still, 1 moving, 2 one at a time at random.
  tr::rx::ReactiveValue<int> targetMode{0};
  bool isMoveTarget = false;  // targetMode > 0

  void RayShot() { ++rayShots; }
  void FinalizeAim() {}
};

}  // namespace tenring
