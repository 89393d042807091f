#pragma once
#include "platform/core/Component.h"

namespace tenring {

// Desktop conveniences on the workbench: the space bar works the "shot" button, and the keys 1
// to 8 choose a weapon the way the weapons pad does (once a running reload is over).
class DesktopWeaponKeys : public tr::Component {
 public:
  void OnUpdate() override;
};

}  // namespace tenring
