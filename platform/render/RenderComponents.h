#pragma once

namespace tr {
// Registers MeshRenderer, Light, Camera and ParticleSystem under their class names, and the
// render module's data-asset types.
void RegisterRenderComponents();
}  // namespace tr
