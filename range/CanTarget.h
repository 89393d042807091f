#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace tr {
class Transform;
}

namespace tenring {

// One breakable can on the can range's shelf: it blinks in, stands (its pieces named "10"), breaks
// into physical pieces when a shot hits it, and blinks away. CansManager drives it.
class CanTarget : public tr::Component {
 public:
  static constexpr const char* TARGET_NAME = "10";          // every piece of an intact can
  static constexpr const char* FRAGMENT_NAME = "Fragment";  // a piece once the can broke
  static constexpr const char* TARGET_TAG = "target";       // the tag a shot looks for
  static constexpr const char* STAND_TAG = "Stand";         // the shelf surface a can stands on
  static constexpr float PIECE_MASS = 100.f;
  static constexpr float EXPLOSION_FORCE = 100000.f;
  static constexpr float EXPLOSION_RADIUS = 1.f;

  // Two actions switched in turn every period seconds over total seconds, then cb.
  struct Blink {
    float period = 0.f;
    std::function<void()> actionA;
    std::function<void()> actionB;
    std::function<void()> cb;
    float nextSwitch = 0.f;  // the timer value below which the next switch happens
    float timer = 0.f;       // seconds left

    Blink(float period, float total, std::function<void()> a, std::function<void()> b,
          std::function<void()> cb)
        : period(period),
          actionA(std::move(a)),
          actionB(std::move(b)),
          cb(std::move(cb)),
          nextSwitch(total - period),
          timer(total) {}
    // actionA on the first switch, then they alternate.
    const std::function<void()>& SwitchAction() {
      usedA = !usedA;
      return usedA ? actionA : actionB;
    }
    // One frame of dt seconds: at most one switch, and cb once when the time is up.
    void Evaluate(float dt);

   private:
    bool usedA = false;  // the action last switched to was actionA
  };

  // Taken when the can is created: its pieces, their colliders and renderers.
  std::vector<tr::Ref<tr::Collider>> myCols;
  std::vector<tr::Ref<tr::MeshRenderer>> myRenderers;
  std::unique_ptr<Blink> blink;
  bool wasHit = false;
  int prevTarget = 0;  // the spawn point last reached
  int nextTarget = 0;  // the spawn point it is heading for
  bool isMovementAllowed = false;
  std::function<void(CanTarget&)> OnSpawn;
  std::function<void(CanTarget&)> OnHit;

  // Stands the can at the spawn point, on the "Stand" surface below it (not moved down without one).
  void Align(const tr::Transform& spawnTr);
  // Colliders off, then blinks in and stands (Spawn) after timeTotal seconds.
  void BlinkIntoSpawn(float blinkPeriod, float timeTotal);
  // Colliders off and pieces frozen, then blinks out and destroys its object after timeTotal seconds.
  void BlinkIntoDestroy(float blinkPeriod, float timeTotal);
  // Colliders and renderers on, pieces named "10"; then OnSpawn.
  void Spawn();
  // A shot hit hitPart at hitPoint: breaks the can on its first hit (OnHit), pushes a piece after.
  // A collider not of this can is ignored.
  void CheckHit(tr::Collider* hitPart, const glm::vec3& hitPoint);
  // Runs action after delay seconds, unless the can is destroyed first.
  void DelayedAction(float delay, std::function<void()> action);

  // A can template must carry a piece a shot can hit: a collider tagged "target".
  std::string AuthoringError() const override;
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void SetColliders(bool on);
  void SetRenderers(bool on);
};

}  // namespace tenring
