// The cost of a shot's ray cast into a furnished range, and of a physics step with many bodies.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace tr {
namespace {

EngineConfig Headless() {
  return EngineConfig{.headless = true, .fixedDeltaTime = 0.02};
}

// 500 boxes in a 10 × 10 × 5 grid, 3 m apart, in front of the shooter at the origin.
void FurnishRange() {
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 5; ++y)
      for (int z = 0; z < 10; ++z) {
        Object* o = CreateObject("Box");
        o->transform().SetPosition(glm::vec3(-13.5f + 3.f * x, -6.f + 3.f * y, 5.f + 3.f * z));
        o->AddComponent<BoxCollider>()->SetSize(glm::vec3(1.f));
      }
}

// Directions fanning out over the grid: some hit the first row, some pass far into it, some miss.
std::vector<glm::vec3> Fan() {
  std::vector<glm::vec3> out;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 8; ++j) out.emplace_back(-0.6f + 0.08f * i, -0.4f + 0.1f * j, 1.f);
  return out;
}

void BM_RaycastInto500Boxes(benchmark::State& state) {
  Engine engine(Headless());
  PhysicsWorld world;
  FurnishRange();
  engine.Step();
  const auto fan = Fan();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    hits += Physics::Raycast(glm::vec3(0.f), fan[i++ % fan.size()], INFINITY, hit);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastInto500Boxes);

void BM_RaycastAllInto500Boxes(benchmark::State& state) {
  Engine engine(Headless());
  PhysicsWorld world;
  FurnishRange();
  engine.Step();
  const auto fan = Fan();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Physics::RaycastAll(glm::vec3(0.f), fan[i++ % fan.size()]));
}
BENCHMARK(BM_RaycastAllInto500Boxes);

// The part of each ray cast spent checking 500 colliders for moved transforms.
void BM_SyncCheck500StillBoxes(benchmark::State& state) {
  Engine engine(Headless());
  PhysicsWorld world;
  FurnishRange();
  engine.Step();
  for (auto _ : state) world.SyncTransforms();
}
BENCHMARK(BM_SyncCheck500StillBoxes);

void BM_FixedStep100FallingBodies(benchmark::State& state) {
  Engine engine(Headless());
  PhysicsWorld world;
  Object* ground = CreateObject("Ground");
  ground->AddComponent<BoxCollider>()->SetSize(glm::vec3(100.f, 1.f, 100.f));
  std::vector<Rigidbody*> bodies;
  auto drop = [&] {
    for (size_t k = 0; k < bodies.size(); ++k) {
      const int n = static_cast<int>(k);
      bodies[k]->transform().SetPosition(
          glm::vec3(-9.f + 2.f * (n % 10), 10.f + 0.5f * (n % 7), -9.f + 2.f * (n / 10)));
      bodies[k]->SetVelocity(glm::vec3(0.f));
      bodies[k]->SetAngularVelocity(glm::vec3(0.f));
    }
  };
  for (int k = 0; k < 100; ++k) {
    Object* o = CreateObject("Crate");
    o->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
    bodies.push_back(o->AddComponent<Rigidbody>());
  }
  drop();
  int steps = 0;
  for (auto _ : state) {
    world.FixedStep(0.02f);
    // About 1.4 s of fall; then start again so that the figure is for bodies in the air.
    if (++steps % 70 == 0) {
      state.PauseTiming();
      drop();
      world.SyncTransforms();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FixedStep100FallingBodies);

// The same bodies come to rest on the ground and on each other.
void BM_FixedStep100RestingBodies(benchmark::State& state) {
  Engine engine(Headless());
  PhysicsWorld world;
  CreateObject("Ground")->AddComponent<BoxCollider>()->SetSize(glm::vec3(100.f, 1.f, 100.f));
  for (int k = 0; k < 100; ++k) {
    Object* o = CreateObject("Crate");
    o->transform().SetPosition(glm::vec3(-4.5f + (k % 10), 1.f + 0.6f * (k / 50), -4.5f + (k / 10 % 5)));
    o->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
    o->AddComponent<Rigidbody>();
  }
  for (int k = 0; k < 150; ++k) world.FixedStep(0.02f);
  for (auto _ : state) world.FixedStep(0.02f);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FixedStep100RestingBodies);

}  // namespace
}  // namespace tr
