#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tr {

// The gravity of the physics world while this component is enabled, for a scene modelled at a
// scale other than one unit to a metre; disabling it restores the default.
class PhysicsGravity : public Component {
 public:
  glm::vec3 gravity{0.f, -9.81f, 0.f};

  void Fields(FieldVisitor& f) override { f("gravity", gravity); }
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tr
