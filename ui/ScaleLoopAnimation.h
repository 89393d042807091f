#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace tenring {

// An endless back-and-forth scale pulse between two scales.
class ScaleLoopAnimation : public tr::Component {
 public:
  glm::vec3 startScale{1.f};
  glm::vec3 endScale{1.1f};
  float loopTime = 1.f;  // seconds per direction

  void Fields(tr::FieldVisitor& f) override {
    f("startScale", startScale);
    f("endScale", endScale);
    f("loopTime", loopTime);
  }

  void OnStart() override;
  void OnDestroy() override { pulse.Kill(); }

 private:
  tr::Tween pulse;
};

}  // namespace tenring
