#include "weapon/SpentShell.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace tenring {

void SpentShell::OnEnable() {
  still = 0.f;
  restFrom = transform().position();
}

float SpentShell::StillSpeed(const tr::Rigidbody& body) const {
  const tr::PhysicsWorld* world = tr::PhysicsWorld::Instance();
  if (!world || !body.useGravity() || body.drag() <= 0.f) return restSpeed;
  // Braked by its drag, a falling body soon drops at gravity / drag and no slower: anything
  // well below that is held up by something, not in the air.
  return std::min(restSpeed, 0.5f * glm::length(world->gravity()) / body.drag());
}

void SpentShell::OnUpdate() {
  if (isSettled) return;
  tr::Rigidbody* body = GetComponent<tr::Rigidbody>();
  if (!body || !body->enabled() || !body->IsInWorld()) return;
  // Judged by where it goes, not by its velocity, which a body pressed into the bench by strong
  // gravity never reads as zero; and spin is left out: a shell on its side rolls on the spot.
  const glm::vec3 at = transform().position();
  if (glm::distance(at, restFrom) > StillSpeed(*body) * restTime) {
    restFrom = at;
    still = 0.f;
    return;
  }
  still += tr::Time::deltaTime();
  if (still >= restTime) Settle(*body);
}

void SpentShell::Settle(tr::Rigidbody& body) {
  isSettled = true;
  // The shapes go first, so that the body leaves with nothing to hand on as static colliders.
  for (tr::Collider* c : object().GetComponentsInChildren<tr::Collider>()) c->SetEnabled(false);
  body.SetEnabled(false);
  SetEnabled(false);
}

}  // namespace tenring
