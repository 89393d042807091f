#pragma once

namespace tenring {

// Registers the consent screen's components and data assets.
void RegisterShellComponents();

}  // namespace tenring
