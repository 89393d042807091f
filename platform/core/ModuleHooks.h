#pragma once

namespace tr {
// Registers the tween and stream phases with the frame loop; the engine calls it when it starts.
void InstallModuleHooks();
}  // namespace tr
