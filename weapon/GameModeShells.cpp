// What the weapon throws out: spent shells after a shot and the old magazine during a reload.
#include "weapon/GameMode.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "progress/VLab.h"

namespace tenring {
namespace {

// Throws copies of small objects into the scene, each with a random motion and a limited life.
// Shot asks for a shell and Reload for a dropped magazine, both by way of an animation event. A
// copy is spawned at its place on the weapon, detached so that it no longer follows the weapon,
// set moving and handed to a delayed Destroy.
constexpr float SHELL_LIFETIME = 5.f;
constexpr float MAGAZINE_LIFETIME = 2.f;

float R(float a, float b) {
  return tr::Random::Range(a, b);
}

}  // namespace

void GameMode::SpawnShell() {
  if (!m_currentWeapon || !m_currentWeapon->shellPath) return;
  const Weapon& w = *m_currentWeapon;
  tr::Object* shell = VLab::spawnObj(shellObj, &w.shellPath->transform());
  if (!shell) return;
  shell->transform().SetParent(nullptr, true);
  const bool pistol = w.typeWeapon == Weapon::TypeWeapon::pistol;
  if (tr::Object* model = VLab::findChildObj(&shell->transform(),
                                             pistol ? WeaponNames::SHELL_HANDGUN : WeaponNames::SHELL_RIFLE))
    model->SetActive(true);
  const glm::vec3 up(0, 1, 0), right(1, 0, 0), left(-1, 0, 0), back(0, 0, -1);
  glm::vec3 v;
  if (pistol) {
    v = up * R(25, 50);
    v += right * R(0, 20);
    v += back * R(-5, 0);
  } else {
    v = up * R(-10, 10);
    v += (WeaponIndex() == 3 ? left : right) * R(25, 50);
    v += back * R(-10, 10);
  }
  glm::vec3 spin;
  // Separate statements fix the order of the random draws; as arguments of one constructor call
  // their order would be unspecified.
  spin.x = R(-10, 10);
  spin.y = R(-10, 10);
  spin.z = R(-10, 10);
  if (auto* body = shell->GetComponent<tr::Rigidbody>()) {
    body->SetVelocity(v);
    body->SetAngularVelocity(spin);
  }
  tr::Destroy(shell, SHELL_LIFETIME);
}

void GameMode::DropMagazine() {
  if (!m_currentWeapon || !m_currentWeapon->magazineObj) return;
  // The magazine on the weapon stays where it is and only a copy falls.
  tr::Object& original = *m_currentWeapon->magazineObj;
  tr::Object* copy = VLab::spawnObj(original, &original.transform());
  if (!copy) return;
  copy->transform().SetParent(nullptr, true);
  // The copy falls on its own: it needs a shape, which the magazine on the weapon does not have.
  if (!copy->GetComponent<tr::Collider>()) {
    auto* box = copy->AddComponent<tr::BoxCollider>();
    // Without a mesh to measure, the box keeps its default size.
    if (auto* mesh = copy->GetComponent<tr::MeshRenderer>()) box->SetSize(mesh->size);
  }
  auto* body = copy->AddComponent<tr::Rigidbody>();
  const glm::vec3 up(0, 1, 0), right(1, 0, 0), forward(0, 0, 1);
  glm::vec3 spin = up * R(-5, 5);
  spin += right * R(-5, 5);
  spin += forward * R(-5, 5);
  body->SetAngularVelocity(spin);
  tr::Destroy(copy, MAGAZINE_LIFETIME);
}

}  // namespace tenring
