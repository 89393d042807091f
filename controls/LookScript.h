#pragma once
#include <deque>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"

namespace tenring {

// The look rig of fire mode: poses its own transform between authored poses by a 2D look value
// that integrates the averaged input of a short window, and follows with damping. Drags and the
// aimed recoil inject samples; the "Horizontal" and "Vertical" axes give one every frame.
//
// Both the window and the damping are counted in time, not in frames: at 60 fps the window holds
// the last 10 frames' samples and the rig covers `damping` of the way each frame, and at other
// rates the look per unit of drag and the settling are the same.
class LookScript : public tr::Component, public tr::Tracked<LookScript> {
 public:
  static constexpr int INPUT_BUFFER_CAPACITY = 10;
  static constexpr double REFERENCE_FRAME = 1.0 / 60.0;
  // The window of samples that make the average: 10 frames at 60 fps.
  static constexpr double INPUT_WINDOW = INPUT_BUFFER_CAPACITY * REFERENCE_FRAME;
  // A hard bound on queued samples, so a burst of injections cannot grow the queue without end.
  static constexpr std::size_t MAX_SAMPLES = 256;

  glm::vec3 positionNormal{0.f}, eulerAnglesNormal{0.f};
  glm::vec3 positionVertMax{0.f}, eulerAnglesVertMax{0.f};
  glm::vec3 positionVertMin{0.f}, eulerAnglesVertMin{0.f};
  glm::vec3 positionHorizMax{0.f}, eulerAnglesHorizMax{0.f};
  glm::vec3 positionHorizMin{0.f}, eulerAnglesHorizMin{0.f};
  float sensitivity = 1.f;
  float damping = 0.1f;  // share of the remaining way covered per 1/60 s
  float resetLookTime = 2.f;
  float resetLookTimer = 0.f;
  glm::vec2 targetLook{0.f};

  void Fields(tr::FieldVisitor& f) override;
  void OnUpdate() override;

  // The rig of the loaded scenes; none once its component is destroyed.
  static LookScript* Instance();

  // One injected sample: it counts as one 1/60 s frame's worth of input for the window's time.
  void AddFakeInput(glm::vec2 inputVector);
  void ResetTargetLook();
  void UpdateTransform(bool fast);

  // The average of the window now, and the samples in it.
  glm::vec2 AverageInput() const;
  std::size_t QueuedSamples() const { return inputBuffer.size(); }

  // The target pose of a look value (for tests and tools).
  void TargetPose(glm::vec2 look, glm::vec3& position, glm::vec3& euler) const;

 private:
  struct Sample {
    glm::vec2 value;
    double weight;  // seconds of input it stands for
    double at;      // the rig's clock of the frame it first counts in
    bool frame;     // an axis sample of a frame (spans its frame time)
    bool pending;   // injected since the last frame: it counts from the next
  };
  void Queue(glm::vec2 value, double weight, bool frame);
  void DropExpired();

  std::deque<Sample> inputBuffer;
  double clock = 0.0;  // scaled seconds the rig has run
};

}  // namespace tenring
