#pragma once

namespace tenring {
// Registers every component and data-asset type of the game with the engine's registries.
void RegisterGameComponents();
}  // namespace tenring
