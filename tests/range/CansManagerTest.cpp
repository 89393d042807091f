/*
 * Drives the can manager through spawning, hits, movement and mode changes, with real frames and
 * ray casts on a small shelf scene. A test loads a shelf, picks a mode with InitMode and usually
 * steps 0.55 s, because new cans blink in with their colliders off and cannot be shot before that.
 * Shots are cast by Shoot and handed to CheckHit, as a weapon's hit would be. The harness and
 * physics world are new for each test, but the destroy hook is static and has to be reset. The
 * last test calls Dispatch directly to check single movement decisions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "range/CanTarget.h"
#include "range/CansManager.h"
#include "tests/range/LocationFixture.h"
#include "tests/support/GameHarness.h"

namespace {
using tenring::CansManager;
using tenring::CanTarget;

// A can shelf (its top at y = 0.5) under a row of spawn points 4 units apart, at y = 3.
std::string Shelf(int points) {
  return R"({"objects": [)" + tenring::test::CansShelf(points) + "]}";
}

class CansManagerTest : public ::testing::Test {
 protected:
  // The hook is static and would otherwise stay installed for the tests that follow.
  void TearDown() override { CansManager::destroyHook = nullptr; }
  // A failed load is reported but does not stop the caller, so the result may be null. Tests that
  // load in a loop rely on Instance() giving the manager of the newest scene.
  CansManager* Load(int points) {
    std::string error;
    EXPECT_NE(h.LoadSceneJson(Shelf(points), &error), nullptr) << error;
    return CansManager::Instance();
  }
  // Skips references whose can is gone. The raw pointers are good only while the cans live, so
  // fetch the list again after stepping past a removal.
  static std::vector<CanTarget*> Cans(CansManager& m) {
    std::vector<CanTarget*> out;
    for (const auto& c : m.presentCans)
      if (c) out.push_back(c.Get());
    return out;
  }
  // No two cans on the same or neighbouring points.
  static bool KeepApart(CansManager& m) {
    // Compares point indices, not positions: cans on points 3 and 5 pass, on 3 and 4 they fail.
    const auto cans = Cans(m);
    for (size_t i = 0; i < cans.size(); ++i)
      for (size_t j = i + 1; j < cans.size(); ++j)
        if (std::abs(cans[i]->prevTarget - cans[j]->prevTarget) < 2) return false;
    return true;
  }
  // A real shot from in front of the can, level with its middle.
  static tr::RaycastHit Shoot(const CanTarget& can) {
    // A can's position is its base, hence the 0.6 upwards. The ray starts 20 units in front and
    // runs along +z; a miss shows as an empty hit.collider.
    const glm::vec3 at = can.transform().position() + glm::vec3(0, 0.6f, 0);
    tr::RaycastHit hit;
    tr::Physics::Raycast(at - glm::vec3(0, 0, 20), glm::vec3(0, 0, 1), hit);
    return hit;
  }

  tenring::test::GameHarness h;
  tr::PhysicsWorld world;  // the ray casts and the pieces' bodies
};

TEST_F(CansManagerTest, StaticAndMovingModesPlaceFourCansThatKeepTheirDistanceAndStandOnTheShelf) {
  // Placement is random, so several seeds are tried; odd ones take the static mode, even ones the
  // moving mode.
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    h.Seed(seed);
    CansManager* m = Load(12);
    ASSERT_NE(m, nullptr);
    m->InitMode(seed % 2 ? CansManager::MODE_STATIC : CansManager::MODE_MOVING);  // before any start
    ASSERT_EQ(Cans(*m).size(), 4u) << "seed " << seed;
    EXPECT_TRUE(KeepApart(*m)) << "seed " << seed;
    for (CanTarget* can : Cans(*m)) {
      EXPECT_NEAR(can->transform().position().y, 0.5f, 1e-4f) << "on the shelf's top";
      EXPECT_NEAR(can->transform().position().x, 4.f * static_cast<float>(can->prevTarget), 1e-4f);
      EXPECT_FALSE(can->myCols.front()->enabled()) << "colliders off while blinking in";
    }
    // Long enough for the blink-in to end, after which every collider must be on and carry the
    // target name that scoring reads.
    h.StepSeconds(0.55);
    for (CanTarget* can : Cans(*m))
      for (const auto& col : can->myCols) {
        EXPECT_TRUE(col->enabled());
        EXPECT_EQ(col->object().name(), CanTarget::TARGET_NAME);
      }
  }
}

TEST_F(CansManagerTest, TheSpawnSearchEndsOnACrowdedShelf) {
  struct Case {
    int points;
    size_t most;  // cans that can keep their distance on such a row
  };
  // Cans need a free point between them, so a row of n holds at most n / 2 rounded up: 5 points
  // take cans on 0, 2 and 4. Random order can do worse. On 3 points a first can in the middle
  // blocks both ends, which is why the count is checked as a range.
  for (const Case c : {Case{1, 1}, Case{3, 2}, Case{5, 3}, Case{6, 3}}) {
    CansManager* m = Load(c.points);
    m->InitMode(CansManager::MODE_STATIC);
    EXPECT_LE(Cans(*m).size(), c.most) << c.points << " points";
    EXPECT_GE(Cans(*m).size(), 1u);
    EXPECT_TRUE(KeepApart(*m));
    EXPECT_FALSE(m->SpawnCan()) << "a full shelf spawns nothing";
    EXPECT_TRUE(h.log().Contains("no spawn point keeps its distance"));
  }
}

TEST_F(CansManagerTest, AHitBreaksTheCanItHitAndNoOther) {
  CansManager* m = Load(12);
  m->InitMode(CansManager::MODE_STATIC);
  h.StepSeconds(0.55);
  auto cans = Cans(*m);
  // These pointers stay usable to the end of the test, since a broken can keeps its pieces for
  // over three seconds and only 0.1 s passes.
  CanTarget* target = cans[1];
  const tr::RaycastHit hit = Shoot(*target);
  ASSERT_TRUE(hit.collider);
  ASSERT_EQ(hit.object()->name(), "10") << "an intact can pays as a bullseye";
  m->CheckHit(hit);
  for (CanTarget* can : cans) {
    EXPECT_EQ(can->wasHit, can == target);
    for (const auto& col : can->myCols) {
      // Breaking renames the can's collider objects and gives them rigid bodies, so both the name
      // and the body tell a piece from an intact can.
      EXPECT_EQ(col->object().name(), can == target ? CanTarget::FRAGMENT_NAME : CanTarget::TARGET_NAME);
      EXPECT_EQ(col->object().GetComponent<tr::Rigidbody>() != nullptr, can == target);
    }
  }
  const glm::vec3 before = target->myCols.front()->transform().position();
  h.StepSeconds(0.1);
  EXPECT_GT(glm::length(target->myCols.front()->transform().position() - before), 0.05f) << "pieces fly";
  // A second shot at a piece pushes it on and breaks nothing again.
  const tr::RaycastHit again = Shoot(*cans[2]);
  // The ray was aimed at cans[2], still whole, so it breaks in its turn while the other two stay
  // intact.
  m->CheckHit(again);
  EXPECT_TRUE(cans[2]->wasHit);
  EXPECT_FALSE(cans[0]->wasHit);
  EXPECT_FALSE(cans[3]->wasHit);
}

TEST_F(CansManagerTest, ABrokenCanBlinksAwayAfterThreeSecondsAndIsReplacedExceptInRandomMode) {
  struct Case {
    int mode;
    size_t after;  // cans in play once the broken one is gone
  };
  for (const Case c : {Case{CansManager::MODE_STATIC, 4}, Case{CansManager::MODE_MOVING, 4},
                       Case{CansManager::MODE_RANDOM, 0}}) {
    CansManager* m = Load(12);
    m->InitMode(c.mode);
    h.StepSeconds(0.55);
    CanTarget* target = Cans(*m).front();
    // The reference turns false once the can is destroyed; the raw target pointer must not be used
    // after that.
    tr::Ref<CanTarget> ref = target->SelfAs<CanTarget>();
    const tr::RaycastHit hit = Shoot(*target);
    ASSERT_TRUE(hit.collider) << "mode " << c.mode;
    m->CheckHit(hit);
    EXPECT_FALSE(target->isMovementAllowed) << "a broken can stops at once";
    // The can waits about three seconds and then blinks away, so 3.2 s falls inside the blink and
    // 3.6 s after it.
    h.StepSeconds(3.2);
    EXPECT_TRUE(ref) << "pieces still there 3.2 s after the hit";
    h.StepSeconds(0.4);
    EXPECT_FALSE(ref) << "gone 3.6 s after the hit";
    h.Step();
    EXPECT_EQ(Cans(*m).size(), c.after) << "mode " << c.mode;
    // Only static cans are sure to stay on the points they were spawned on; moving ones change
    // prevTarget as they slide.
    if (c.mode == CansManager::MODE_STATIC) {
      EXPECT_TRUE(KeepApart(*m));
    }
  }
}

TEST_F(CansManagerTest, RandomModeRenewalBlinksThePresentCanAwayAndSpawnsOne) {
  CansManager* m = Load(12);
  m->InitMode(CansManager::MODE_RANDOM);
  ASSERT_EQ(Cans(*m).size(), 1u);
  tr::Ref<CanTarget> first = Cans(*m).front()->SelfAs<CanTarget>();
  // Asking for the random mode again renews the can: the old one blinks out while its successor is
  // already in play, so two are counted for a while.
  m->InitMode(CansManager::MODE_RANDOM);
  EXPECT_EQ(Cans(*m).size(), 2u) << "the old one stays until its blink ends";
  h.StepSeconds(0.55);
  h.Step();
  EXPECT_FALSE(first);
  EXPECT_EQ(Cans(*m).size(), 1u) << "and is not replaced";
}

TEST_F(CansManagerTest, MovingCansSlideAlongTheRowAndNeverMeet) {
  CansManager* m = Load(12);
  m->InitMode(CansManager::MODE_MOVING);
  h.StepSeconds(0.55);
  // Matched to the cans by index below, which works because no can is broken here and the list
  // keeps its order.
  std::vector<float> start;
  for (CanTarget* can : Cans(*m)) start.push_back(can->transform().position().x);
  bool moved = false;
  // Four seconds at 60 frames a second, enough for cans to pass points and choose new ones.
  for (int frame = 0; frame < 240; ++frame) {
    h.Step();
    const auto cans = Cans(*m);
    ASSERT_EQ(cans.size(), 4u);
    for (size_t i = 0; i < cans.size(); ++i) {
      moved = moved || std::abs(cans[i]->transform().position().x - start[i]) > 1.f;
      for (size_t j = i + 1; j < cans.size(); ++j) {
        // A point may be the goal of one can only; two cans heading for the same point would run
        // into each other.
        EXPECT_NE(cans[i]->nextTarget, cans[j]->nextTarget);
        EXPECT_GT(std::abs(cans[i]->transform().position().x - cans[j]->transform().position().x), 1.f);
      }
    }
  }
  EXPECT_TRUE(moved);
}

TEST_F(CansManagerTest, ChangingTheModeDestroysTheCansThroughTheHook) {
  // Static so that a lambda without captures can reach it, and set to zero on entry because it
  // outlives a single run of the test.
  static int destroyed = 0;
  destroyed = 0;
  CansManager::destroyHook = [](tr::Object* o) {
    ++destroyed;
    // The hook takes over the destruction, so it has to destroy the can itself as well as count
    // it.
    tr::Engine::Get().Destroy(o);
  };
  CansManager* m = Load(12);
  m->InitMode(CansManager::MODE_STATIC);
  m->InitMode(CansManager::MODE_MOVING);
  EXPECT_EQ(destroyed, 4);
  EXPECT_EQ(Cans(*m).size(), 4u);
  h.Step();
  int live = 0;
  // Counts the cans in the whole scene rather than in presentCans, so one dropped from the list
  // but left alive would show up.
  h.engine().VisitObjects(true, [&](const tr::Object& o) {
    live += o.GetComponent<CanTarget>() ? 1 : 0;
    return true;
  });
  EXPECT_EQ(live, 4);
}

TEST_F(CansManagerTest, AnInactiveManagerIsNoInstance) {
  CansManager* m = Load(12);
  ASSERT_EQ(CansManager::Instance(), m);
  m->object().SetActive(false);
  EXPECT_EQ(CansManager::Instance(), nullptr);
}

TEST_F(CansManagerTest, ContentWithoutWhatTheCansNeedIsRejectedInOneLine) {
  struct Case {
    std::string json;
    const char* says;
  };
  // In turn: a can whose only collider lacks the target tag, a manager without its spawn list, and
  // a spawn list with no points in it.
  const Case cases[] = {
      {R"({"objects": [{"name": "Can", "components": [{"type": "CanTarget"}], "children": [
         {"name": "Piece", "components": [{"type": "BoxCollider"}]}]}]})",
       "no collider tagged 'target'"},
      {R"({"objects": [{"name": "Range", "components": [{"type": "CansManager"}]}]})",
       "'canSpawns' is not set"},
      {Shelf(0), "has no spawn points"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(h.LoadSceneJson(c.json, &error), nullptr) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace

namespace {

// One Dispatch of a can on a row of twelve points 4 units apart, with another can blocking some
// points; the other two cans stand far off at point 0.
TEST_F(CansManagerTest, AMovingCanKeepsItsWayTurnsBackOrWaitsWhenBoxedIn) {
  struct Case {
    const char* what;
    int prev, next;
    float dx;            // the can's x from its next point
    int blockPrev = -1;  // another can's previous and next point, -1 for none
    int blockNext = -1;
    float random = 0.9f;  // the direction draw of a can that stood still (≥ 0.5: rightwards)
    int wantNext;
    float wantMove;  // x moved this frame, in units of MOVE_SPEED × frame time
  };
  // The frame's move follows the direction the can had on entry, while the newly chosen point
  // counts from the next frame. Going from 4 to 5 at x = 20.2, the can is past point 5 (x = 20),
  // takes 6 as its goal and still moves one step right. If 6 is taken, the goal becomes 4, yet
  // this step still goes right. A can that stood still, or is boxed in, does not move. Point 11 is
  // the last of twelve, so there the way leads back to 10.
  const Case cases[] = {
      {"standing, arrived: sets off right, moves next frame", 5, 5, 0.f, -1, -1, 0.9f, 6, 0.f},
      {"standing, drawn leftwards", 5, 5, 0.f, -1, -1, 0.2f, 4, 0.f},
      {"standing left of its point: not arrived, stays", 5, 5, -0.5f, -1, -1, 0.9f, 5, 0.f},
      {"on its way right", 4, 5, -1.f, -1, -1, 0.9f, 5, 1.f},
      {"arrived: keeps its way, moves on in the old direction", 4, 5, 0.2f, -1, -1, 0.9f, 6, 1.f},
      {"the next point taken: turns back", 4, 5, 0.f, 6, 6, 0.9f, 4, 1.f},
      {"heading left, arrived, the way taken: turns right", 6, 5, 0.f, 4, 3, 0.9f, 6, -1.f},
      {"boxed in on both sides: waits", 4, 5, 0.f, 6, 4, 0.9f, 5, 0.f},
      {"the end of the row: turns back", 10, 11, 0.f, -1, -1, 0.9f, 10, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CansManager* m = Load(12);
    m->InitMode(CansManager::MODE_MOVING);
    h.StepSeconds(0.55);
    auto cans = Cans(*m);
    ASSERT_EQ(cans.size(), 4u);
    CanTarget& can = *cans[0];
    // The others are stopped and parked on point 0, which no case uses, so they cannot influence
    // the choice.
    for (size_t i = 1; i < cans.size(); ++i) {
      cans[i]->isMovementAllowed = false;
      cans[i]->prevTarget = cans[i]->nextTarget = 0;
    }
    // Only the blocker's point numbers change, not its position, because points are what Dispatch
    // looks at. Both count as taken: with 6 and 4 a can at 5 is shut in on both sides.
    if (c.blockPrev >= 0) {
      cans[1]->prevTarget = c.blockPrev;
      cans[1]->nextTarget = c.blockNext;
    }
    can.prevTarget = c.prev;
    can.nextTarget = c.next;
    const float x = 4.f * static_cast<float>(c.next) + c.dx;
    can.transform().SetPosition({x, can.transform().position().y, 0.f});
    h.ScriptRandom({c.random});
    // Called directly instead of through a frame, so exactly one decision and one step are
    // measured, using the frame time of the last step.
    m->Dispatch(can);
    EXPECT_EQ(can.nextTarget, c.wantNext);
    const float step = CansManager::MOVE_SPEED * tr::Time::deltaTime();
    EXPECT_NEAR(can.transform().position().x - x, c.wantMove * step, 1e-3f);
    // Holds for the boxed-in can too: it waits without being stopped, so it can set off once a
    // neighbouring point is free.
    EXPECT_TRUE(can.isMovementAllowed);
  }
}

}  // namespace
