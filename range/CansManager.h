#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"
#include "platform/physics/RaycastHit.h"
#include "platform/res/Templates.h"
#include "quests/PseudoRandom.h"
#include "range/CanTarget.h"

namespace tenring {

// Keeps breakable cans on the can range's shelf: places them at random spawn points that keep
// their distance, slides them in the moving mode, breaks the one a shot hits and replaces broken
// cans in the static and moving modes. The target mode tells it which to do (InitMode).
//
// The spawn row is the children of canSpawns, in order, along the world x axis.
class CansManager : public tr::Component, public tr::Tracked<CansManager> {
 public:
  static constexpr int MODE_STATIC = 0;         // cans stand still; broken ones are replaced
  static constexpr int MODE_MOVING = 1;         // cans slide between spawn points; broken ones are replaced
  static constexpr int MODE_RANDOM = 2;         // one can at a time, not replaced
  static constexpr float MOVE_SPEED = 25.f;     // world units per second
  static constexpr float ROTATE_SPEED = 100.f;  // degrees per second about the can's up axis
  static constexpr int MAX_CANS = 4;
  static constexpr float BLINK_PERIOD = 0.1f;
  static constexpr float BLINK_TIME = 0.5f;
  static constexpr float BROKEN_TIME = 3.f;  // seconds a broken can's pieces fly before it blinks out

  // How a can's object is destroyed; the shell sets it to its ObjectPersistence::Destroy at start-up
  // (the default is the engine's deferred destroy).
  static inline void (*destroyHook)(tr::Object* object) = nullptr;

  std::vector<tr::Ref<CanTarget>> presentCans;  // in play, broken and blinking ones too
  std::vector<tr::Ref<tr::Object>> allSpawns;   // the spawn row, built on first use
  int currentMode = MODE_STATIC;
  tr::Ref<tr::Object> canSpawns;              // authored: the parent of the spawn points
  std::vector<tr::TemplateRef> canTemplates;  // authored: each root carries a CanTarget

  CansManager();
  void Fields(tr::FieldVisitor& f) override {
    f("canSpawns", canSpawns);
    f("canTemplates", canTemplates);
  }
  // A manager without a spawn row or can templates is rejected at load.
  std::string AuthoringError() const override;
  void OnUpdate() override;

  // The manager on an active object (cached), or nullptr.
  static CansManager* Instance();
  // Switches the target mode: clears the shelf and refills it (4 cans, or 1 in the random mode); a
  // second random call blinks the present cans away and spawns one new can.
  void InitMode(int targetMode);
  // Places one new can at a spawn point that keeps its distance from the others. When no point
  // qualifies (a crowded shelf) nothing is spawned and false is returned.
  bool SpawnCan();
  void Register(CanTarget& can);
  // Moves a can along the row in the moving mode.
  void Dispatch(CanTarget& can);
  // Passes a shot's hit to every present can; only the can that owns the collider breaks.
  void CheckHit(const tr::RaycastHit& hit);

  // The spawn index a new can may take: the next pick that no present can rules out, or -1 when
  // every point is ruled out. Ends after a bounded number of picks, then scans the row.
  int ChooseSpawnIndex();
  // The picker over the spawn row (made when the row is first built; tests script it).
  PseudoRandom& SpawnPicker() { return *randomSpawnIndex; }

 private:
  void BuildSpawns();
  bool SpawnRuledOut(int index) const;
  bool PointFree(int index) const;
  static void DestroyCan(tr::Object& object);

  static inline tr::Ref<CansManager> m_instance;
  // Made with the component, so InitMode works before OnStart (or when it never runs); remade
  // over the real row and templates when the row is built.
  std::unique_ptr<PseudoRandom> randomSpawnIndex = std::make_unique<PseudoRandom>(1);
  std::unique_ptr<PseudoRandom> randomTemplateIndex = std::make_unique<PseudoRandom>(1);
  bool spawnsBuilt = false;
};

}  // namespace tenring
