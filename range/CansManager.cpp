/*
 * Keeps the shelf stocked with cans and moves them along the spawn row. InitMode clears and
 * refills the shelf, and OnUpdate notices destroyed cans by their dead handles and spawns
 * replacements outside the random mode. SpawnCan picks a point, instantiates a template and
 * registers the can, whose OnSpawn callback then leads to Dispatch, which sets it sliding in the
 * moving mode. Cans claim points through prevTarget and nextTarget, which both spawning and moving
 * consult.
 */
#include "range/CansManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/SingletonLookup.h"
#include "platform/core/Time.h"

namespace tenring {

CansManager::CansManager() = default;

std::string CansManager::AuthoringError() const {
  const tr::Object* row = canSpawns.Get();
  if (!row)
    return "can manager '" + name() + "' field 'canSpawns' is not set; a CANS range needs its spawn row";
  if (row->transform().childCount() == 0)
    return "can manager '" + name() + "' field 'canSpawns' ('" + row->name() + "') has no spawn points";
  if (!row->transform().parent())
    return "can manager '" + name() + "' field 'canSpawns' ('" + row->name() +
           "') must have a parent: new cans are placed under it";
  if (canTemplates.empty()) return "can manager '" + name() + "' field 'canTemplates' is empty";
  return {};
}

// A manager on an inactive object counts as absent, so callers get nullptr for it.
CansManager* CansManager::Instance() {
  CansManager* found = tr::FindInstance(m_instance);
  return found && found->object().activeInHierarchy() ? found : nullptr;
}

void CansManager::DestroyCan(tr::Object& object) {
  if (destroyHook)
    destroyHook(&object);
  else
    tr::Engine::Get().Destroy(&object);
}

// Runs once, so spawn points added later are not picked up. It replaces both pickers, which
// invalidates a reference taken from SpawnPicker earlier. An empty list still gets a picker of
// size 1.
void CansManager::BuildSpawns() {
  if (spawnsBuilt) return;
  spawnsBuilt = true;
  if (auto* row = canSpawns.Get())
    for (int i = 0; i < row->transform().childCount(); ++i)
      allSpawns.push_back(row->transform().GetChild(i)->object().Self());
  randomSpawnIndex = std::make_unique<PseudoRandom>(std::max<int>(1, static_cast<int>(allSpawns.size())));
  randomTemplateIndex =
      std::make_unique<PseudoRandom>(std::max<int>(1, static_cast<int>(canTemplates.size())));
}

// The number of dead handles is taken before spawning, since SpawnCan appends to the same list.
void CansManager::OnUpdate() {
  const auto before = presentCans.size();
  std::erase_if(presentCans, [](const tr::Ref<CanTarget>& can) { return !can; });
  const auto removed = static_cast<int>(before - presentCans.size());
  if (currentMode == MODE_RANDOM) return;
  for (int i = 0; i < removed; ++i) SpawnCan();
  if (currentMode == MODE_MOVING) {
    // Dispatch never adds or removes cans, so the list is stable while it runs.
    for (size_t i = 0; i < presentCans.size(); ++i)
      if (auto* can = presentCans[i].Get(); can && can->isMovementAllowed) Dispatch(*can);
  }
}

void CansManager::InitMode(int targetMode) {
  // The old cans stay in the list while they blink out, so the new one still keeps its distance
  // from them.
  if (targetMode == MODE_RANDOM && currentMode == MODE_RANDOM) {
    for (const auto& can : presentCans)
      if (auto* c = can.Get()) c->BlinkIntoDestroy(BLINK_PERIOD, BLINK_TIME);
    SpawnCan();
    return;
  }
  for (const auto& can : presentCans)
    if (auto* c = can.Get()) DestroyCan(c->object());
  // Destruction may be deferred, so the old cans could still be alive here. Left in the list they
  // would block spawn points, and OnUpdate would later count them as losses and replace them
  // again.
  presentCans.clear();
  currentMode = targetMode;
  const int count = targetMode == MODE_RANDOM ? 1 : MAX_CANS;
  for (int i = 0; i < count; ++i) SpawnCan();
}

// A can whose prevTarget is 3 rules out 2, 3 and 4, leaving a gap of at least one point between it
// and a new can.
bool CansManager::SpawnRuledOut(int index) const {
  return std::any_of(presentCans.begin(), presentCans.end(), [&](const tr::Ref<CanTarget>& ref) {
    const CanTarget* can = ref.Get();
    return can && (std::abs(can->prevTarget - index) < 2 || can->nextTarget == index);
  });
}

int CansManager::ChooseSpawnIndex() {
  BuildSpawns();
  const int n = static_cast<int>(allSpawns.size());
  if (n == 0) return -1;
  // A few rounds of the picker find a free point on any shelf that has one; a crowded shelf would
  // make the picker spin for ever, so after them the row is scanned from a picked start.
  for (int tries = 0; tries < 4 * n; ++tries) {
    const int index = randomSpawnIndex->Next();
    if (!SpawnRuledOut(index)) return index;
  }
  // The scan wraps round: with 8 points and start 6 it tries 6, 7, 0, 1 and so on up to 5, so each
  // point is tested once.
  const int start = randomSpawnIndex->Next();
  for (int k = 0; k < n; ++k)
    if (const int index = (start + k) % n; !SpawnRuledOut(index)) return index;
  return -1;
}

bool CansManager::SpawnCan() {
  const int spawnIndex = ChooseSpawnIndex();
  if (spawnIndex < 0) {
    tr::LogWarning("CansManager '" + name() + "': no spawn point keeps its distance from the " +
                   std::to_string(presentCans.size()) + " cans present; no can spawned");
    return false;
  }
  const tr::Object* row = canSpawns.Get();
  const tr::Object* spawn = allSpawns[static_cast<size_t>(spawnIndex)].Get();
  if (!row || !spawn) return false;
  const tr::TemplateRef& templ = canTemplates[static_cast<size_t>(randomTemplateIndex->Next())];
  tr::Object* copy = tr::Templates::Instantiate(templ, row->transform().parent());
  if (!copy) return false;
  auto* can = copy->GetComponent<CanTarget>();
  if (!can) {
    tr::LogError("CansManager '" + name() + "': template '" + templ.path + "' has no CanTarget on its root");
    tr::Engine::Get().Destroy(copy);
    return false;
  }
  // Both indices must be set before Register, because other spawns read them to keep their
  // distance. Movement waits for the end of the blink, when OnSpawn calls Dispatch.
  can->prevTarget = can->nextTarget = spawnIndex;
  can->isMovementAllowed = false;
  can->Align(spawn->transform());
  Register(*can);
  can->BlinkIntoSpawn(BLINK_PERIOD, BLINK_TIME);
  return true;
}

// A broken can stays in presentCans, and keeps its points occupied, for 3 s of flying pieces plus
// 0.5 s of blinking.
void CansManager::Register(CanTarget& can) {
  presentCans.push_back(can.SelfAs<CanTarget>());
  // The can may outlive its manager (a component removed alone): ask through a weak handle.
  can.OnSpawn = [self = SelfAs<CansManager>()](CanTarget& c) {
    if (auto* manager = self.Get()) manager->Dispatch(c);
  };
  can.OnHit = [](CanTarget& c) {
    c.isMovementAllowed = false;
    // Capturing c by reference works because the can itself runs the delayed action, which is
    // dropped if the can is destroyed first.
    c.DelayedAction(BROKEN_TIME, [&c] { c.BlinkIntoDestroy(BLINK_PERIOD, BLINK_TIME); });
  };
}

// Indices beyond either end count as taken, which is what turns a can round at the end of the row.
// Only exact matches block a point here, without the wider gap that spawning asks for.
bool CansManager::PointFree(int index) const {
  if (index < 0 || index >= static_cast<int>(allSpawns.size())) return false;
  return std::none_of(presentCans.begin(), presentCans.end(), [&](const tr::Ref<CanTarget>& ref) {
    const CanTarget* can = ref.Get();
    return can && (can->prevTarget == index || can->nextTarget == index);
  });
}

void CansManager::Dispatch(CanTarget& can) {
  if (currentMode != MODE_MOVING) return;
  can.isMovementAllowed = true;
  // The sign of the step gives the direction: from point 2 to 3 it is 1, from 3 to 2 it is -1, and
  // 0 when both are the same.
  const int a = (can.nextTarget > can.prevTarget) - (can.nextTarget < can.prevTarget);
  const tr::Object* next = allSpawns[static_cast<size_t>(can.nextTarget)].Get();
  if (!next) return;
  const float dx = next->transform().position().x - can.transform().position().x;
  // A can seldom lands exactly on its point, so passing it counts as arriving: at 25 units per
  // second a frame of 0.02 s moves it 0.5 units.
  const bool arrived = a < 0 ? dx >= 0.f : dx <= 0.f;
  if (arrived) {
    // Giving up the old point first also frees it for this can, so it can turn back. On a row of
    // 6, a can reaching point 5 finds 6 out of range and heads for 4 if that is free.
    can.prevTarget = can.nextTarget;
    int b = a;
    // A can with no direction yet picks left or right with even chances.
    if (a == 0) b = tr::Random::Range(0.f, 1.f) - 0.5f >= 0.f ? 1 : -1;
    if (PointFree(can.nextTarget + b))
      can.nextTarget += b;
    else if (PointFree(can.nextTarget - b))
      can.nextTarget -= b;
    else
      return;  // boxed in: try again next frame
  }
  const float dt = tr::Time::deltaTime();
  // The direction a predates any new target chosen above, so a turn shows from the next frame. A
  // frame of 0.02 s also rotates the can by 2 degrees.
  can.transform().Translate(glm::vec3(static_cast<float>(a) * MOVE_SPEED * dt, 0.f, 0.f), tr::Space::World);
  can.transform().Rotate(glm::vec3(0.f, static_cast<float>(a) * ROTATE_SPEED * dt, 0.f), tr::Space::Self);
}

void CansManager::CheckHit(const tr::RaycastHit& hit) {
  tr::Collider* part = hit.collider.Get();
  // A hit can destroy nothing, but copy the handles in case a handler spawns.
  const auto cans = presentCans;
  for (const auto& ref : cans)
    if (auto* can = ref.Get()) can->CheckHit(part, hit.point);
}

}  // namespace tenring
