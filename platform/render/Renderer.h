#pragma once
#include <span>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace tr {

class Camera;
class Light;
class MeshRenderer;
struct Image;

// The system that draws the frame after OnLateUpdate: every enabled camera in depth order, then
// the UI. Components (MeshRenderer, Light, Camera, ParticleSystem) work the same with or without
// one, so headless runs use the NullRenderer and draw nothing. Registers itself with the engine.
class Renderer : public EngineSystem {
 public:
  Renderer();
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  static Renderer* Instance();  // nullptr when none runs
  virtual bool DrawsPixels() const = 0;
  // Draws camera into its targetTexture now, seeing only these renderers and lights (enabled or
  // not, on active objects or not) and casting no shadows; with readBack, the pixels, alpha kept,
  // go there too. False when nothing was drawn: no pixels drawn at all, or no target.
  virtual bool DrawOffscreen(const Camera& camera, std::span<MeshRenderer* const> renderers,
                             std::span<Light* const> lights, Image* readBack) {
    (void)camera, (void)renderers, (void)lights, (void)readBack;
    return false;
  }

  // Light that reaches every surface, on top of the lights.
  static inline Color ambientLight{0.22f, 0.22f, 0.25f, 1.f};
};

// Draws nothing and calls no GL: headless runs and tests.
class NullRenderer final : public Renderer {
 public:
  bool DrawsPixels() const override { return false; }
};

}  // namespace tr
