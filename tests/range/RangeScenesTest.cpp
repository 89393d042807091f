/*
 * Loads the three shipped range scenes through the build list and checks them as finished content.
 * The first test pairs range_0, range_1 and range_2 with the STANDARD, LIGHT and CANS types, then
 * probes targets and walls with ray casts. The second takes range_2, inspects its can templates
 * one by one and then lets the can manager fill the shelf. Both rely on the physics world that the
 * fixture holds beside the harness, since the rays are cast in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/res/Templates.h"
#include "range/CanTarget.h"
#include "range/CansManager.h"
#include "range/ImpactSoundBody.h"
#include "range/TargetsAnimatorOperator.h"
#include "shell/SceneActivator.h"
#include "tests/support/GameHarness.h"

namespace {
using tenring::CansManager;
using tenring::ImpactSoundBody;
using tenring::TargetsAnimatorOperator;
using RangeType = TargetsAnimatorOperator::RangeType;

constexpr glm::vec3 EYE{0.f, 16.f, 0.f};

class RangeScenesTest : public ::testing::Test {
 protected:
  // Finds the scene by name, so its place in the build list may change. A missing name gives a
  // failure and null but does not stop the test, so callers assert on the result.
  tr::Scene* LoadRange(int id) {
    if (const int index = h.BuildIndex("range_" + std::to_string(id)); index >= 0) return h.LoadScene(index);
    ADD_FAILURE() << "range_" << id << " is not in scenes/build.json";
    return nullptr;
  }
  tenring::test::GameHarness h;
  tr::PhysicsWorld world;  // the ray casts and the pieces' bodies
};

// Every shipped location: the operator of its type, targets and lights that fit it, light
// indicators, and walls all round the shooter, each with its impact sound.
TEST_F(RangeScenesTest, EachLocationIsComplete) {
  const RangeType types[] = {RangeType::STANDARD, RangeType::LIGHT, RangeType::CANS};
  for (int id = 0; id < 3; ++id) {
    SCOPED_TRACE("range_" + std::to_string(id));
    tr::Scene* scene = LoadRange(id);
    ASSERT_NE(scene, nullptr);
    h.Step();
    EXPECT_FALSE(h.log().Contains("wants a")) << "no name missing";
    auto* op = TargetsAnimatorOperator::ActiveOperator();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->rangeType, types[id]);
    // The content under one root, and beside it the scene activator that shows that root.
    ASSERT_EQ(scene->rootCount(), 2);
    const auto roots = scene->GetRootObjects();
    auto* activator = roots[1]->GetComponent<tenring::SceneActivator>();
    ASSERT_NE(activator, nullptr);
    ASSERT_EQ(activator->sceneObjects.size(), 1u);
    EXPECT_EQ(activator->sceneObjects[0].Get(), roots[0]);
    // A CANS location is refused at load if it lists targets, so for range_2 this loop has nothing
    // to do.
    for (const auto& target : op->vStateAnimators) {
      std::vector<std::string> zones;
      target->object().VisitTree(true, [&](const tr::Object& o) {
        if (o.CompareTag("target") && o.GetComponent<tr::Collider>() && o.GetComponent<ImpactSoundBody>())
          zones.push_back(o.name());
        return true;
      });
      // The vector is compared in order, so the zones must also lie in the tree from 7 to 10.
      ASSERT_EQ(zones, (std::vector<std::string>{"7", "8", "9", "10"}));
      // The innermost zone a shot crosses is the one it meets first.
      const tr::Transform& bull = *target->transform().FindDeep("10");
      tr::Physics::SyncTransforms();
      struct Shot {
        float x;
        const char* zone;
      };
      // Rays start 10 units before the bull and run along +z. With these offsets the edge of zone
      // 10 must lie between 0 and 0.7 units from the centre, and that of zone 9 between 0.7 and
      // 1.1.
      for (const Shot s : {Shot{0.f, "10"}, Shot{0.7f, "9"}, Shot{1.1f, "8"}, Shot{1.5f, "7"}}) {
        tr::RaycastHit hit;
        ASSERT_TRUE(tr::Physics::Raycast(bull.position() + glm::vec3(s.x, 0, -10), glm::vec3(0, 0, 1), hit));
        EXPECT_EQ(hit.object()->name(), s.zone) << "at " << s.x;
      }
    }
    int indicators = 0;
    h.engine().VisitObjects(false, [&](const tr::Object& o) {
      indicators += o.CompareTag("LightsMesh") && o.GetComponent<tr::MeshRenderer>() ? 1 : 0;
      return true;
    });
    EXPECT_GE(indicators, 1);
    // Rays every 30 degrees round the sphere from the shooter's eyes.
    tr::Physics::SyncTransforms();
    // Seven pitches by twelve yaws make 84 rays. Pitch 0 with yaw 90 gives (1, 0, 0); at pitch 90
    // or -90 the yaw hardly matters and the rays go straight up or down.
    for (int pitch = -90; pitch <= 90; pitch += 30)
      for (int yaw = 0; yaw < 360; yaw += 30) {
        const float p = glm::radians(static_cast<float>(pitch)), y = glm::radians(static_cast<float>(yaw));
        const glm::vec3 dir(std::cos(p) * std::sin(y), std::sin(p), std::cos(p) * std::cos(y));
        tr::RaycastHit hit;
        ASSERT_TRUE(tr::Physics::Raycast(EYE, dir, hit)) << "pitch " << pitch << " yaw " << yaw;
        EXPECT_NE(hit.object()->GetComponent<ImpactSoundBody>(), nullptr) << hit.object()->name();
      }
  }
}

TEST_F(RangeScenesTest, TheCanShelfFillsWithEveryKindOfCan) {
  ASSERT_NE(LoadRange(2), nullptr);
  CansManager* m = CansManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_GE(m->canTemplates.size(), 3u);
  for (const auto& t : m->canTemplates) {
    tr::Object* can = tr::Templates::Instantiate(t);
    ASSERT_NE(can, nullptr) << t.path;
    can->VisitTree(true, [&](const tr::Object& o) {
      if (o.GetComponent<tr::Collider>()) {
        EXPECT_TRUE(o.CompareTag("target")) << t.path;
        EXPECT_NE(o.GetComponent<ImpactSoundBody>(), nullptr) << t.path;
      }
      return true;
    });
    // Removed at once, so that a sample can is not left in the scene when the shelf is filled
    // below.
    h.engine().DestroyNow(can);
  }
  m->InitMode(CansManager::MODE_STATIC);
  h.StepSeconds(0.6);
  ASSERT_EQ(m->presentCans.size(), 4u);
  for (const auto& can : m->presentCans) {
    const glm::vec3 at = can->transform().position();
    tr::RaycastHit hit;
    // Starting one unit above the can and going down, the ray must meet the can before the shelf
    // under it. The collider is asserted before the hit object is used.
    tr::Physics::Raycast(at + glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), hit);
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.object()->name(), tenring::CanTarget::TARGET_NAME) << "the can stands, ready to be hit";
  }
}

}  // namespace
