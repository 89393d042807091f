/*
 * Gives render tests a fresh engine and null renderer, with helpers that place objects and cameras
 * and advance time. The screen and log settings are static, so they are set on construction and
 * put back on destruction rather than going away with the engine.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace tr::test {

// A headless engine at 60 frames a second with the null renderer, on a 1280x720 screen.
class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture() {
    Log::SetStderr(false);
    Screen::Reset();
    EngineConfig config;
    config.fixedDeltaTime = 1.0 / 60.0;
    engine = std::make_unique<Engine>(config);
    renderer = std::make_unique<NullRenderer>();
  }
  ~RenderFixture() override {
    // The renderer goes before the engine, and the screen is reset once both are gone.
    renderer.reset();
    engine.reset();
    Screen::Reset();
    Log::SetStderr(true);
  }

  Object* Make(const char* name, glm::vec3 position = glm::vec3(0.f), glm::vec3 euler = glm::vec3(0.f)) {
    Object* o = CreateObject(name);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    return o;
  }
  Camera* MakeCamera(glm::vec3 position = glm::vec3(0.f), glm::vec3 euler = glm::vec3(0.f),
                     float fov = 60.f) {
    auto* c = Make("Camera", position, euler)->AddComponent<Camera>();
    c->fieldOfView = fov;
    return c;
  }
  // Adding 0.5 rounds to the nearest frame, so a product such as 17.999 still gives 18 frames
  // instead of being cut to 17.
  void StepSeconds(double seconds) { engine->StepFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<NullRenderer> renderer;
};

inline void ExpectNear(glm::vec3 a, glm::vec3 b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace tr::test
