#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace tr {
class Rigidbody;
}  // namespace tr

namespace tenring {

// A spent shell thrown out by a shot: the physics flies it, bounces it and rolls it; once it has
// lain still for a moment it leaves the physics and lies where it stopped as a plain mesh until
// it is destroyed. A long burst leaves dozens of shells on the bench, and none of them then
// costs a collision test per step.
class SpentShell : public tr::Component {
 public:
  // It settles once it has stayed for restTime within restSpeed × restTime of one place.
  float restSpeed = 0.8f;  // units per second
  float restTime = 0.3f;   // seconds

  void Fields(tr::FieldVisitor& f) override {
    f("restSpeed", restSpeed);
    f("restTime", restTime);
  }
  void OnEnable() override;
  void OnUpdate() override;

  // Out of the physics, lying still.
  bool settled() const { return isSettled; }

 private:
  // The speed under which it counts as lying still: restSpeed, or less where gravity is weak
  // enough that a shell falling through the air would be slower than that.
  float StillSpeed(const tr::Rigidbody& body) const;
  void Settle(tr::Rigidbody& body);

  float still = 0.f;  // seconds it has stayed near restFrom
  glm::vec3 restFrom{0.f};
  bool isSettled = false;
};

}  // namespace tenring
