/*
 * Runs a state machine over animation clips. Each evaluation first takes up a changed controller,
 * then lets at most one transition fire, then either shows a newly entered state at time 0 or
 * advances the current one, applying the pose before firing the events. Receivers may call back
 * into the animator in the middle of this, so stateSerial is raised on every state change and
 * compared after each event. Poses reach their objects through bindings, which hold the resolved
 * targets of a clip's curve paths.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace tr {
namespace {
// More loops than this in one update are skipped rather than replayed (a tiny looping clip at a
// huge time scale); the pose and the last loops' events are still right.
constexpr double MAX_LOOPS_PER_UPDATE = 16.0;
// CurrentStateName returns a reference, so the empty name needs an object that outlives the call.
const std::string NO_STATE;
}  // namespace

// ---------------------------------------------------------------- controller and parameters

bool Animator::AdoptController() {
  // Compares against the controller last taken up, which also catches a controller field that was
  // assigned directly.
  if (inUse == controller.asset) return false;
  inUse = controller.asset;
  // State indices belong to the old controller and would point at the wrong state, or past the
  // end, in the new one.
  current = -1;
  binding = -1;
  entering = false;
  // Lets an event pass that is under way notice the swap and stop.
  ++stateSerial;
  triggers.clear();
  ResetParameters();
  if (inUse) inUse->Validate();
  return true;
}

std::vector<AnimatorController*> Animator::LoadedControllers() {
  std::vector<AnimatorController*> out;
  for (const Animator* a : FindAll<Animator>(true))
    if (AnimatorController* c = a->GetController(); c && std::find(out.begin(), out.end(), c) == out.end())
      out.push_back(c);
  return out;
}

void Animator::SetController(std::shared_ptr<AnimatorController> next) {
  // Both must match: if the field was assigned directly, controller.asset already equals next
  // while the old controller is still in use.
  if (next == controller.asset && next == inUse) return;
  controller.path = next ? next->path() : std::string();
  controller.asset = std::move(next);
  AdoptController();
  // An inactive animator enters no state here; OnEnable starts the default one later.
  if (inUse && isActiveAndEnabled()) EnterState(inUse->DefaultStateIndex());
}

void Animator::SetController(const AssetRef<AnimatorController>& next) {
  SetController(next.asset);
}

void Animator::ResetParameters() {
  parameters.clear();
  if (!inUse) return;
  for (const auto& p : inUse->parameters) SetParameter(p.name, p.defaultValue);
}

void Animator::SetParameter(std::string_view name, float value) {
  for (auto& [key, v] : parameters)
    if (key == name) {
      v = value;
      return;
    }
  parameters.emplace_back(std::string(name), value);
}

float Animator::GetParameter(std::string_view name) const {
  for (const auto& [key, v] : parameters)
    if (key == name) return v;
  return 0.f;
}

void Animator::SetTrigger(std::string_view name) {
  // A trigger is held at most once, so setting it twice before an evaluation still fires one
  // transition.
  if (!IsTriggerSet(name)) triggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  std::erase(triggers, name);
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return std::find(triggers.begin(), triggers.end(), name) != triggers.end();
}

// ---------------------------------------------------------------- states

void Animator::Play(std::string_view stateName) {
  // Takes up a pending controller first. Otherwise the name would be looked up in the old one, and
  // the next Evaluate would replace the played state with the default.
  AdoptController();
  const int index = inUse ? inUse->FindState(stateName) : -1;
  if (index < 0) {
    LogWarning("Animator on '" + object().name() + "': no state '" + std::string(stateName) + "' in " +
               (inUse ? inUse->DisplayName() : std::string("its controller (none set)")));
    return;
  }
  EnterState(index);
}

bool Animator::IsInState(std::string_view stateName) const {
  // The check on current keeps an empty name from matching when there is no state.
  return current >= 0 && CurrentStateName() == stateName;
}

const std::string& Animator::CurrentStateName() const {
  return inUse && current >= 0 ? inUse->states[static_cast<size_t>(current)].name : NO_STATE;
}

float Animator::NormalizedTime() const {
  const AnimationClip* clip = CurrentClip();
  if (!clip || clip->length <= 0.f) return 0.f;
  // At 1.25 s in a 0.5 s clip this is 2.5; a looping clip reports that, one that does not loop
  // reports 1.
  const double n = stateTime / clip->length;
  return static_cast<float>(clip->loop ? n : std::min(n, 1.0));
}

AnimationClip* Animator::CurrentClip() const {
  return inUse && current >= 0 ? inUse->states[static_cast<size_t>(current)].clip.get() : nullptr;
}

// Only resets the bookkeeping; the pose and the events at time 0 follow from Evaluate. Entering
// the state that is already current counts as a change too.
void Animator::EnterState(int index) {
  current = index;
  stateTime = 0.0;
  entering = index >= 0;
  held = false;
  binding = -1;
  ++stateSerial;
}

// All conditions must hold, so an empty list passes. A parameter that was never set reads as 0.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
  for (const auto& c : t.conditions) {
    const float v = GetParameter(c.parameter);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = v != 0.f;
        break;
      case AnimatorConditionMode::IfNot:
        ok = v == 0.f;
        break;
      case AnimatorConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = v < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        ok = v == c.threshold;
        break;
      case AnimatorConditionMode::NotEquals:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Takes the first transition in authored order that applies, so earlier ones win. An empty from
// matches any state.
bool Animator::ConsumeTransition() {
  const std::string& here = CurrentStateName();
  for (const auto& t : inUse->transitions) {
    const bool byTrigger = !t.trigger.empty();
    if (!byTrigger && t.conditions.empty()) continue;
    if (!t.from.empty() && t.from != here) continue;
    if (byTrigger && !IsTriggerSet(t.trigger)) continue;
    if (!ConditionsHold(t)) continue;
    const int target = inUse->FindState(t.to);
    // Skipped before the trigger is consumed, so the trigger stays set for a later transition.
    if (target < 0) continue;
    // Without this, a transition by conditions alone would restart its own target on every
    // evaluation while they hold. A trigger is used up, so it may restart the current state.
    if (!byTrigger && target == current) continue;
    if (byTrigger) ResetTrigger(t.trigger);
    EnterState(target);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- evaluation

void Animator::OnEnable() {
  AdoptController();
  if (inUse) EnterState(inUse->DefaultStateIndex());
}

void Animator::OnLateUpdate() {
  Evaluate(Time::deltaTime());
}

void Animator::Evaluate(float deltaSeconds) {
  if (AdoptController() && inUse) EnterState(inUse->DefaultStateIndex());
  if (!inUse || current < 0) return;
  // Comes before any time is added, so a state entered here is shown at time 0 in this same
  // evaluation.
  ConsumeTransition();

  auto startState = [this] {
    // Cleared before the events fire: a receiver that calls Play sets it again, and clearing it
    // afterwards would lose that state's start.
    entering = false;
    stateTime = 0.0;
    ApplyPose(0.f);
    FireEvents(0.f, 0.f, true);
  };
  if (entering) {
    startState();
    return;
  }

  AnimationClip* clip = CurrentClip();
  if (!clip) return;
  const float stateSpeed = inUse->states[static_cast<size_t>(current)].speed;
  // Never negative, so clips do not run backwards. A delta of 0.02 s at speed 2 and state speed
  // 0.5 gives a step of 0.02 s.
  const double step =
      std::max(0.0, static_cast<double>(deltaSeconds) * std::max(0.f, speed) * std::max(0.f, stateSpeed));
  const double length = clip->length;
  const double before = stateTime;
  const double after = before + step;
  const std::uint64_t serial = stateSerial;

  if (!clip->loop) {
    // The last pose is written again each frame, but the events are not repeated.
    if (held) {
      ApplyPose(static_cast<float>(length));
      return;
    }
    if (after < length) {
      stateTime = after;
      ApplyPose(static_cast<float>(after));
      FireEvents(static_cast<float>(before), static_cast<float>(after), false);
      return;
    }
    // The end: its last pose and events, then the next state from its start.
    stateTime = length;
    ApplyPose(static_cast<float>(length));
    // After an interruption the receiver's choice stands. Going on would overwrite its state, or
    // use current with a different controller.
    if (!FireEvents(static_cast<float>(before), static_cast<float>(length), false) || Interrupted(serial))
      return;
    const auto& state = inUse->states[static_cast<size_t>(current)];
    const int next = state.next.empty() ? -1 : inUse->FindState(state.next);
    const int fallback = inUse->DefaultStateIndex();
    // An unknown next counts like an empty one. Any state other than the default falls back to the
    // default.
    if (next < 0 && current == fallback) {
      held = true;  // the default state itself does not loop: it keeps its last pose
      return;
    }
    EnterState(next >= 0 ? next : fallback);
    // Time past the end is dropped: a 0.5 s clip that reaches 0.53 s starts the next state at 0,
    // not at 0.03.
    startState();
    return;
  }

  // Must come before the divisions by length below. Such a clip fires its events only when the
  // state starts.
  if (length <= 0.0) {
    ApplyPose(0.f);
    return;
  }
  // Stored before the events fire, so that the time reset by a receiver's Play is not overwritten.
  stateTime = after;
  ApplyPose(static_cast<float>(std::fmod(after, length)));
  // Each loop the frame crossed is one pass with its own events.
  const double lastLoop = std::floor(after / length);
  double loop = std::floor(before / length);
  bool firstPass = true;
  if (lastLoop - loop > MAX_LOOPS_PER_UPDATE) {
    loop = lastLoop - MAX_LOOPS_PER_UPDATE;
    // The pass at the new starting loop runs from its beginning, including events at time 0.
    firstPass = false;
  }
  // With length 0.5, before 0.4 and after 1.1, loop goes from 0 to 2 and the passes are 0.4 to
  // 0.5, 0 to 0.5 and 0 to 0.1. The later passes include their start, since a fresh loop has not
  // fired its events at time 0.
  for (; loop <= lastLoop; ++loop, firstPass = false) {
    const double from = firstPass ? before - loop * length : 0.0;
    const double to = loop == lastLoop ? after - loop * length : length;
    if (!FireEvents(static_cast<float>(from), static_cast<float>(to), !firstPass)) return;
  }
}

// Needs a controller and a current state. Paths are resolved the first time a clip is used here,
// and states that share a clip share the binding. The returned pointer is good until another
// binding is added, which may move the vector's elements.
Animator::Binding* Animator::CurrentBinding() {
  if (binding >= 0) return &bindings[static_cast<size_t>(binding)];
  const auto& clipRef = inUse->states[static_cast<size_t>(current)].clip;
  if (!clipRef) return nullptr;
  for (size_t i = 0; i < bindings.size(); ++i)
    if (bindings[i].clip == clipRef.asset) {
      binding = static_cast<int>(i);
      return &bindings[i];
    }
  Binding made{clipRef.asset, {}};
  for (const auto& track : clipRef->Tracks()) {
    Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!target)
      LogWarning("animation clip " + clipRef->DisplayName() + ": no object at path '" + track.path +
                 "' under '" + object().name() + "'; its curve is skipped");
    // A missing object still takes a slot, because ApplyPose pairs targets with tracks by index.
    made.targets.push_back(target ? target->object().Self() : Ref<Object>());
  }
  bindings.push_back(std::move(made));
  binding = static_cast<int>(bindings.size() - 1);
  return &bindings.back();
}

void Animator::ApplyPose(float clipTime) {
  Binding* b = CurrentBinding();
  if (!b) return;
  const auto& tracks = b->clip->Tracks();
  for (size_t i = 0; i < tracks.size(); ++i) {
    Object* target = b->targets[i].Get();
    if (!target) continue;
    const glm::vec3 v = AnimationClip::Sample(tracks[i], clipTime);
    Transform& t = target->transform();
    switch (tracks[i].property) {
      case AnimatedProperty::LocalPosition:
        t.SetLocalPosition(v);
        break;
      case AnimatedProperty::LocalRotation:
        t.SetLocalRotation(Transform::FromEuler(v));
        break;
      case AnimatedProperty::LocalScale:
        t.SetLocalScale(v);
        break;
      case AnimatedProperty::Active:
        // Calls SetActive only on a change, not on every frame that the curve holds its value.
        if (target->activeSelf() != (v.x != 0.f)) target->SetActive(v.x != 0.f);
        break;
    }
  }
}

// ---------------------------------------------------------------- events

bool Animator::Interrupted(std::uint64_t serial) const {
  return IsDestroyed() || serial != stateSerial;
}

bool Animator::FireEvents(float from, float to, bool includeFrom) {
  AnimationClip* clip = CurrentClip();
  if (!clip) return true;
  // A receiver may swap the controller; the clip stays alive for the rest of this pass.
  const std::shared_ptr<AnimationClip> keep = inUse->states[static_cast<size_t>(current)].clip.asset;
  const std::uint64_t serial = stateSerial;
  for (const auto& event : keep->SortedEvents()) {
    // The events are sorted by time, so no later one can fall in the range.
    if (event.time > to) break;
    // An event exactly at from was fired by the update that ended there. Steps of 0.1 to 0.2 and
    // 0.2 to 0.3 fire an event at 0.2 once, in the first.
    if (event.time < from || (!includeFrom && event.time == from)) continue;
    // Dispatch comes first: when it reports this animator gone, Interrupted must not read its
    // members. A state change is checked after the whole dispatch, so the remaining receivers
    // still get the current event.
    if (!Dispatch(*keep, event) || Interrupted(serial)) return false;
  }
  return true;
}

bool Animator::Dispatch(const AnimationClip& clip, const AnimationClip::Event& event) {
  // Gathered first: a receiver may add or destroy components while we deliver.
  std::vector<std::pair<AnimationEventReceiver*, Ref<Component>>> receivers;
  for (const auto& c : object().components())
    if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get()); r && !c->IsDestroyed())
      receivers.emplace_back(r, c->Self());
  if (receivers.empty()) {
    // Warns once per function name on this animator, since a looping clip would otherwise log on
    // every pass.
    if (std::find(warnedFunctions.begin(), warnedFunctions.end(), event.function) == warnedFunctions.end()) {
      warnedFunctions.push_back(event.function);
      LogWarning("animation event '" + event.function + "' of clip " + clip.DisplayName() +
                 " has no receiver on '" + object().name() + "'");
    }
    return true;
  }
  // Taken before the first delivery, as a receiver may destroy this animator and its members can
  // then no longer be asked.
  const auto life = LifeTokenOf();
  for (auto& [receiver, ref] : receivers) {
    if (!life->alive) return false;
    // An earlier receiver may have destroyed this component; its reference is then empty and the
    // raw pointer is not used.
    if (ref) receiver->OnAnimationEvent(event.function, event.stringParameter);
  }
  return life->alive;
}

}  // namespace tr
