/*
 * Keeps the latest constructed renderer as the current one; destroying an older one leaves that
 * pointer alone.
 */
#include "platform/render/Renderer.h"

namespace tr {
namespace {
Renderer* instance = nullptr;
}  // namespace

Renderer::Renderer() {
  instance = this;
  Engine::Get().AddSystem(this);
}

Renderer::~Renderer() {
  if (Engine::Exists()) Engine::Get().RemoveSystem(this);
  if (instance == this) instance = nullptr;
}

Renderer* Renderer::Instance() {
  return instance;
}

}  // namespace tr
