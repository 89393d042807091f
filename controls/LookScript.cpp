/*
 * Steers a transform between authored poses from recent input. Each update advances the rig's own
 * clock, expires old samples, queues the axes' values and averages what remains. That average,
 * scaled by sensitivity and frame time, moves a look value kept within -1 to 1 on both axes, which
 * a long enough stretch of zero input returns to the centre. The look value picks a target pose,
 * and the transform eases towards it.
 */
#include "controls/LookScript.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "controls/ControlsNames.h"
#include "platform/core/SingletonLookup.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace tenring {
namespace {

// Absorbs rounding in the summed clock: at 60 fps a sample goes exactly ten frames after it began
// to count, not sometimes an eleventh.
constexpr double TOLERANCE = 1e-6;

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
  return a + (b - a) * std::clamp(t, 0.f, 1.f);
}

}  // namespace

// The running state, targetLook and resetLookTimer, is not visited.
void LookScript::Fields(tr::FieldVisitor& f) {
  f("positionNormal", positionNormal);
  f("eulerAnglesNormal", eulerAnglesNormal);
  f("positionVertMax", positionVertMax);
  f("eulerAnglesVertMax", eulerAnglesVertMax);
  f("positionVertMin", positionVertMin);
  f("eulerAnglesVertMin", eulerAnglesVertMin);
  f("positionHorizMax", positionHorizMax);
  f("eulerAnglesHorizMax", eulerAnglesHorizMax);
  f("positionHorizMin", positionHorizMin);
  f("eulerAnglesHorizMin", eulerAnglesHorizMin);
  f("sensitivity", sensitivity);
  f("damping", damping);
  f("resetLookTime", resetLookTime);
}

LookScript* LookScript::Instance() {
  static tr::Ref<LookScript> cache;
  return tr::FindInstance(cache);
}

void LookScript::Queue(glm::vec2 value, double weight, bool frame) {
  inputBuffer.push_back({value, weight, clock, frame, !frame});
  while (inputBuffer.size() > MAX_SAMPLES) inputBuffer.pop_front();
}

// Must run after the clock advances and before the frame's axis sample is queued: injected samples
// then sit unbroken at the back, so the walk can stop at the first one already stamped. Stamping
// them here gives an injection its full window, whenever between updates it came.
void LookScript::DropExpired() {
  for (auto it = inputBuffer.rbegin(); it != inputBuffer.rend() && it->pending; ++it) {
    it->pending = false;
    it->at = clock;
  }
  while (!inputBuffer.empty() && inputBuffer.front().at <= clock - INPUT_WINDOW + TOLERANCE)
    inputBuffer.pop_front();
}

void LookScript::AddFakeInput(glm::vec2 inputVector) {
  Queue(inputVector, REFERENCE_FRAME, false);
}

glm::vec2 LookScript::AverageInput() const {
  // Divided by the time the frame samples span (the window once it is full), so that an injected
  // sample keeps its share of one frame in ten at 60 fps, and a held axis averages to itself.
  glm::dvec2 sum{0.0};
  double span = 0.0;
  for (const Sample& s : inputBuffer) {
    sum += glm::dvec2(s.value) * s.weight;
    if (s.frame) span += s.weight;
  }
  if (inputBuffer.empty()) return glm::vec2(0.f);
  // One injected 1.0 among ten zero frames at 60 fps gives (1/60) / (10/60) = 0.1. The floor
  // prevents a division by zero when the frames span no time.
  return glm::vec2(sum / std::max(span, REFERENCE_FRAME));
}

// The transform stays where it is and eases back over later updates. Clearing the samples keeps
// earlier input from pushing the look away again.
void LookScript::ResetTargetLook() {
  targetLook = glm::vec2(0.f);
  inputBuffer.clear();
  resetLookTimer = 0.f;
}

void LookScript::OnUpdate() {
  const float dt = tr::Time::deltaTime();
  clock += dt;
  DropExpired();
  Queue(
      {tr::Input::GetAxis(ControlsNames::AXIS_HORIZONTAL), tr::Input::GetAxis(ControlsNames::AXIS_VERTICAL)},
      dt, true);
  const glm::vec2 average = AverageInput();
  if (average.x != 0.f || average.y != 0.f) {
    resetLookTimer = 0.f;
  } else {
    resetLookTimer += dt;
    if (resetLookTimer > resetLookTime) ResetTargetLook();
  }
  targetLook = glm::clamp(targetLook + average * sensitivity * dt, glm::vec2(-1.f), glm::vec2(1.f));
  UpdateTransform(false);
}

void LookScript::TargetPose(glm::vec2 look, glm::vec3& position, glm::vec3& euler) const {
  const float x = look.x;
  const float y = look.y;
  const glm::vec3 pH =
      x < 0 ? Lerp(positionNormal, positionHorizMin, -x) : Lerp(positionNormal, positionHorizMax, x);
  const glm::vec3 eH = x < 0 ? Lerp(eulerAnglesNormal, eulerAnglesHorizMin, -x)
                             : Lerp(eulerAnglesNormal, eulerAnglesHorizMax, x);
  const glm::vec3 pV =
      y < 0 ? Lerp(positionNormal, positionVertMin, -y) : Lerp(positionNormal, positionVertMax, y);
  const glm::vec3 eV = y < 0 ? Lerp(eulerAnglesNormal, eulerAnglesVertMin, -y)
                             : Lerp(eulerAnglesNormal, eulerAnglesVertMax, y);
  // The vertical share is 0 at full horizontal look, 1 at full vertical and 0.5 when both are
  // equal. For look (0.5, 0) it is 0.25, so the position goes 0.5 * 0.75 = 37.5% of the way to
  // positionHorizMax.
  position = Lerp(pH, pV, (std::abs(y) + 1.f - std::abs(x)) * 0.5f);
  euler = eH + eV;
}

void LookScript::UpdateTransform(bool fast) {
  glm::vec3 position, euler;
  TargetPose(targetLook, position, euler);
  // damping is the share per 1/60 s; over a frame of dt the rig keeps (1 - damping)^(60 dt).
  const float frames = static_cast<float>(tr::Time::deltaTime() / REFERENCE_FRAME);
  // With damping 0.1 a 1/30 s frame gives 1 - 0.9^2 = 0.19, the same as two frames at 60 fps. A
  // zero frame time gives 0 and moves nothing, unless fast snaps to the target.
  const float k = fast ? 1.f : 1.f - std::pow(1.f - std::clamp(damping, 0.f, 1.f), frames);
  tr::Transform& t = transform();
  t.SetLocalPosition(Lerp(t.localPosition(), position, k));
  const glm::quat target = tr::Transform::FromEuler(euler);
  glm::quat from = t.localRotation();
  // A quaternion and its negative are the same rotation; matching the signs takes the shorter arc
  // and keeps the weighted sum from cancelling out before it is normalized.
  if (glm::dot(from, target) < 0.f) from = -from;
  t.SetLocalRotation(glm::normalize(from * (1.f - k) + target * k));
}

}  // namespace tenring
