/*
 * Shared ground for the physics tests: a headless engine, a physics world, and helpers that place
 * objects with colliders or bodies. A test builds its scene with the static helpers, then queries
 * it at once or advances it with Step. The objects are reached through raw pointers, while the
 * fixture owns just the engine and the world. The world is made after the engine and released
 * before it.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace tr::test {

// A headless engine whose frames are exactly one physics step long, and a physics world.
class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float DT = Time::FIXED_DELTA;

  ~PhysicsTest() override {
    world.reset();
    engine.reset();
  }

  void Step(int frames = 1) { engine->StepFrames(frames); }

  static Object* Make(const std::string& name, const glm::vec3& position = glm::vec3(0.f),
                      Object* parent = nullptr) {
    Object* o = CreateObject(name, parent ? &parent->transform() : nullptr);
    // SetPosition takes a world position, so it comes after parenting and the given coordinates
    // hold with or without a parent.
    o->transform().SetPosition(position);
    return o;
  }
  static BoxCollider* Box(const std::string& name, const glm::vec3& position,
                          const glm::vec3& size = glm::vec3(1.f), Object* parent = nullptr) {
    auto* box = Make(name, position, parent)->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }
  // A dynamic ball of radius 0.5 without gravity unless asked.
  static Rigidbody* Ball(const std::string& name, const glm::vec3& position, float mass = 1.f,
                         bool gravity = false) {
    Object* o = Make(name, position);
    o->AddComponent<SphereCollider>();
    auto* body = o->AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(gravity);
    return body;
  }

  std::unique_ptr<Engine> engine =
      std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = DT});
  std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
};

// Keeps expected error lines off stderr; sinks still see them.
struct QuietLogForTest {
  QuietLogForTest() { Log::SetStderr(false); }
  ~QuietLogForTest() { Log::SetStderr(true); }
  // Not copyable: the destructor of a copy would turn stderr back on while the original still
  // wants quiet.
  QuietLogForTest(const QuietLogForTest&) = delete;
  QuietLogForTest& operator=(const QuietLogForTest&) = delete;
};

// The tolerance holds per axis, so the distance between the two points may reach about 1.73 times
// it.
inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                       const std::string& what = {}) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace tr::test
