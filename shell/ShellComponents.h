#pragma once

namespace tenring {

// Registers start-up, scene switching, the consent screen, the back key and the error view.
void RegisterShellComponents();

}  // namespace tenring
