/*
 * Runs the life of one breakable can: it is aligned on the shelf, blinks in, breaks on its first
 * hit, and finally blinks out and destroys its object. The colliders and renderers gathered in
 * OnCreate are what every later step switches, names or pushes. OnUpdate advances a single Blink,
 * whose last callback either makes the can stand or destroys it, so starting a new blink drops the
 * old one along with its callback. OnSpawn and OnHit tell the owner about the two turning points.
 */
#include "range/CanTarget.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/routine/Routine.h"

namespace tenring {

// With period 0.1 and total 0.5, switches come as the timer drops below 0.4, 0.3, 0.2 and 0.1, in
// the order A, B, A, B, and then cb runs. After a long frame the overdue switches follow one per
// call. A spent timer returns at once, which keeps cb from running twice.
void CanTarget::Blink::Evaluate(float dt) {
  if (timer <= 0.f) return;
  timer -= dt;
  if (timer <= 0.f) {
    if (cb) cb();
  } else if (timer < nextSwitch) {
    if (const auto& action = SwitchAction()) action();
    nextSwitch -= period;
  }
}

std::string CanTarget::AuthoringError() const {
  bool hittable = false;
  object().VisitTree(true, [&](const tr::Object& o) {
    hittable = o.CompareTag(TARGET_TAG) && o.GetComponent<tr::Collider>() != nullptr;
    // The visit ends at the first match; going on would let the next object overwrite hittable.
    return !hittable;
  });
  if (!hittable)
    return "can '" + name() + "' has no collider tagged '" + TARGET_TAG + "', so no shot could break it";
  return {};
}

namespace {
// The object and its descendants switched on themselves. Children are not yet active in the
// hierarchy while their parent's OnCreate runs, so their own flags decide.
template <class F>
void VisitOwnActive(tr::Object& o, F&& visit) {
  if (!o.activeSelf()) return;
  visit(o);
  for (int i = 0; i < o.transform().childCount(); ++i)
    VisitOwnActive(o.transform().GetChild(i)->object(), visit);
}
}  // namespace

// An object that is switched off is left out along with everything below it, so those parts are
// never shown, named or broken.
void CanTarget::OnCreate() {
  VisitOwnActive(object(), [&](tr::Object& o) {
    for (auto* c : o.GetComponents<tr::Collider>()) myCols.push_back(c->SelfAs<tr::Collider>());
    for (auto* r : o.GetComponents<tr::MeshRenderer>()) myRenderers.push_back(r->SelfAs<tr::MeshRenderer>());
  });
}

void CanTarget::OnUpdate() {
  // cb may destroy the can; the blink stays until then, spent.
  if (blink) blink->Evaluate(tr::Time::deltaTime());
}

void CanTarget::SetColliders(bool on) {
  for (const auto& c : myCols)
    if (auto* col = c.Get()) col->SetEnabled(on);
}

void CanTarget::SetRenderers(bool on) {
  for (const auto& r : myRenderers)
    if (auto* renderer = r.Get()) renderer->SetEnabled(on);
}

void CanTarget::Align(const tr::Transform& spawnTr) {
  transform().SetPositionAndRotation(spawnTr.position(), spawnTr.rotation());
  // Moves just made to transforms must reach the physics scene before the ray is cast.
  tr::Physics::SyncTransforms();
  for (const tr::RaycastHit& hit : tr::Physics::RaycastAll(transform().position(), -transform().up())) {
    const tr::Object* o = hit.object();
    if (o && o->CompareTag(STAND_TAG)) {
      transform().SetPosition(hit.point);
      return;
    }
  }
}

// The colliders stay off until Spawn, so the can cannot be hit while it blinks in. The can starts
// out visible, hence the first switch hides it.
void CanTarget::BlinkIntoSpawn(float blinkPeriod, float timeTotal) {
  SetColliders(false);
  blink = std::make_unique<Blink>(
      blinkPeriod, timeTotal, [this] { SetRenderers(false); }, [this] { SetRenderers(true); },
      [this] { Spawn(); });
}

// The pieces are made kinematic because without colliders they would fall through the shelf.
// Renderers go off at once, so the first switch shows them; with 0.1 and 0.5 the can ends hidden
// when it is destroyed.
void CanTarget::BlinkIntoDestroy(float blinkPeriod, float timeTotal) {
  for (const auto& c : myCols) {
    auto* col = c.Get();
    if (!col) continue;
    col->SetEnabled(false);
    if (auto* body = col->object().GetComponent<tr::Rigidbody>()) {
      body->SetVelocity(glm::vec3(0.f));
      body->SetAngularVelocity(glm::vec3(0.f));
      body->SetKinematic(true);
    }
  }
  SetRenderers(false);
  blink = std::make_unique<Blink>(
      blinkPeriod, timeTotal, [this] { SetRenderers(true); }, [this] { SetRenderers(false); },
      [this] { tr::Engine::Get().Destroy(&object()); });
}

void CanTarget::Spawn() {
  for (const auto& c : myCols)
    if (auto* col = c.Get()) {
      col->SetEnabled(true);
      col->object().SetName(TARGET_NAME);
    }
  // Shows the can whichever half of the blink came last.
  SetRenderers(true);
  if (OnSpawn) OnSpawn(*this);
}

void CanTarget::CheckHit(tr::Collider* hitPart, const glm::vec3& hitPoint) {
  // A destroyed piece leaves a handle that yields null, which a null hitPart would match in the
  // search below.
  if (!hitPart) return;
  const auto mine =
      std::find_if(myCols.begin(), myCols.end(), [&](const auto& c) { return c.Get() == hitPart; });
  if (mine == myCols.end()) return;
  if (wasHit) {
    if (auto* body = hitPart->object().GetComponent<tr::Rigidbody>())
      body->AddExplosionForce(EXPLOSION_FORCE, hitPoint, EXPLOSION_RADIUS);
    return;
  }
  // Every piece gets a body if it lacks one and is pushed from the same point, so the can flies
  // apart from where it was hit.
  for (const auto& c : myCols) {
    auto* col = c.Get();
    if (!col) continue;
    tr::Object& piece = col->object();
    piece.SetName(FRAGMENT_NAME);
    auto* body = piece.GetComponent<tr::Rigidbody>();
    if (!body) body = piece.AddComponent<tr::Rigidbody>();
    body->SetMass(PIECE_MASS);
    body->AddExplosionForce(EXPLOSION_FORCE, hitPoint, EXPLOSION_RADIUS);
  }
  wasHit = true;  // before OnHit, so a handler that shoots again only pushes pieces
  if (OnHit) OnHit(*this);
}

namespace {
// Both parameters are taken by value so that they live in the coroutine while it is suspended; a
// reference could dangle by then. A negative delay counts as 0.
tr::Routine WaitThen(float delay, std::function<void()> action) {
  co_await tr::WaitSeconds{std::max(0.f, delay)};
  if (action) action();
}
}  // namespace

void CanTarget::DelayedAction(float delay, std::function<void()> action) {
  StartRoutine(WaitThen(delay, std::move(action)));
}

}  // namespace tenring
