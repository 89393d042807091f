#pragma once

namespace tenring {

// Registers the weapon handling's component and asset types.
void RegisterWeaponComponents();

}  // namespace tenring
