/*
 * Registers the render components by name, then the render assets. The strings are the "type"
 * values authored data uses, as in {"type": "NoShadowCasting"}, so changing one breaks data that
 * names it.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"

namespace tr {

void RegisterRenderComponents() {
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<NoShadowCasting>("NoShadowCasting");
  ComponentRegistry::Register<Light>("Light");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  RegisterRenderAssets();
}

}  // namespace tr
