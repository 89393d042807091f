#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tr {

// Plays the states of an AnimatorController on its object and the object's descendants.
//
// Evaluated once a frame in OnLateUpdate, on scaled time (times speed and the state's speed), so
// a trigger set anywhere earlier in the frame (OnUpdate, timers, routines, tween callbacks) plays
// in that same frame. The frame a state starts (a trigger, Play, a controller swap, enabling, the
// end of a clip) it is shown at time 0, with its events at time 0; from the next frame on its time
// advances. Every event is fired once per pass of the clip when the clip time crosses it, in time
// order, several in one frame if the frame is long; a looping clip fires them again each loop.
// When a clip that does not loop ends, its last pose and events are applied, then the next state
// ("next", else the default state) starts in the same update; the default state itself, with no
// "next", keeps its last pose instead of restarting.
//
// Events go to every component of this object implementing AnimationEventReceiver (disabled ones
// too, as a method call by name would). A missing curve path is logged once per clip and skipped.
// Enabling restarts the default state; triggers and parameters survive that and are reset when the
// controller changes.
class Animator : public Component {
 public:
  // The kind of name, for the scene check at load (RequiredNames): a trigger some transition of
  // the controller of an Animator in the loaded scenes waits for.
  static constexpr const char* TRIGGER_NAME_KIND = "animator trigger";

  AssetRef<AnimatorController> controller;
  float speed = 1.f;  // multiplies time; negative reads as 0

  void Fields(FieldVisitor& f) override {
    f("controller", controller);
    f("speed", speed);
  }

  // The controllers of every Animator in the loaded scenes, inactive ones included, each once.
  static std::vector<AnimatorController*> LoadedControllers();

  // Swaps the controller; a different one restarts at its default state and resets triggers and
  // parameters. Setting the controller already in use changes nothing.
  void SetController(std::shared_ptr<AnimatorController> next);
  void SetController(const AssetRef<AnimatorController>& next);
  AnimatorController* GetController() const { return controller.get(); }

  // Triggers stay set until a transition consumes them or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(std::string_view name, bool value) { SetParameter(name, value ? 1.f : 0.f); }
  void SetInteger(std::string_view name, int value) { SetParameter(name, static_cast<float>(value)); }
  void SetFloat(std::string_view name, float value) { SetParameter(name, value); }
  bool GetBool(std::string_view name) const { return GetParameter(name) != 0.f; }
  int GetInteger(std::string_view name) const { return static_cast<int>(GetParameter(name)); }
  float GetFloat(std::string_view name) const { return GetParameter(name); }  // 0 when never set

  // Starts a state from its beginning (shown at the next evaluation); an unknown name is logged.
  void Play(std::string_view stateName);
  bool IsInState(std::string_view stateName) const;
  const std::string& CurrentStateName() const;  // "" before the first state
  // Time in the current state over its clip's length: 0 to 1 for a clip that does not loop;
  // a looping clip counts its completed loops in the integer part. 0 without a clip.
  float NormalizedTime() const;
  double StateTime() const { return stateTime; }

  // One evaluation over deltaSeconds of scaled time; the engine calls it from OnLateUpdate.
  void Evaluate(float deltaSeconds);

  void OnEnable() override;
  void OnLateUpdate() override;

 private:
  struct Binding {
    std::shared_ptr<AnimationClip> clip;
    std::vector<Ref<Object>> targets;  // one per track; null where the path is missing
  };

  // Takes up controller.asset when it is not the one in use (a swap, or the field set directly).
  bool AdoptController();
  void EnterState(int index);
  bool ConsumeTransition();
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  void SetParameter(std::string_view name, float value);
  float GetParameter(std::string_view name) const;
  void ResetParameters();
  AnimationClip* CurrentClip() const;
  Binding* CurrentBinding();
  void ApplyPose(float clipTime);
  // Fires events with time in (from, to] (or [from, to] when includeFrom) of one pass. Returns false
  // when a receiver destroyed this animator or changed its state: the caller stops at once.
  bool FireEvents(float from, float to, bool includeFrom);
  bool Dispatch(const AnimationClip& clip, const AnimationClip::Event& event);
  bool Interrupted(std::uint64_t serial) const;

  std::shared_ptr<AnimatorController> inUse;  // the controller current indexes into
  int current = -1;
  double stateTime = 0.0;
  bool entering = false;          // the current state shows time 0 at the next evaluation
  bool held = false;              // a non-looping default state that ended keeps its last pose
  std::uint64_t stateSerial = 0;  // counts state changes, so a receiver's change is noticed
  int binding = -1;               // into bindings, for the current state's clip
  std::vector<Binding> bindings;  // kept across controller swaps: a missing path warns once
  std::vector<std::string> triggers;
  std::vector<std::pair<std::string, float>> parameters;
  std::vector<std::string> warnedFunctions;  // events nobody on the object receives
};

}  // namespace tr
