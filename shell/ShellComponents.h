#pragma once

namespace tenring {

// Registers the start-up and scene-switching components.
void RegisterShellComponents();

}  // namespace tenring
