#pragma once
#include <cstdint>

#include "platform/core/RequiredNames.h"
#include "platform/routine/Routine.h"
#include "platform/rx/SubscriptionBag.h"

namespace tr {
class Object;
}

namespace tenring {

class TouchPadWeapon;

// The target modes of fire mode: the "target_setting" panel's buttons set TouchPadWeapon's
// targetMode, and each mode is applied to the active range (its state animators and lights, or on
// the can range the can manager). TouchPadWeapon owns one and calls it from its own hooks; the
// routines run on TouchPadWeapon, so deactivating its object ends them.
class TargetModes {
 public:
  static constexpr int MODE_STATIC = 0;         // all targets shown, held half way
  static constexpr int MODE_MOVING = 1;         // all targets shown, sweeping in step
  static constexpr int MODE_RANDOM = 2;         // one target at a time, chosen anew every 3 s
  static constexpr float RANDOM_RENEWAL = 3.f;  // seconds between random choices

  static constexpr const char* PANEL = "target_setting";  // the panel, and the button opening it
  static constexpr const char* BUTTON_BACK = "back_target_setting";
  static constexpr const char* BUTTON_MODE = "target_mode";  // its id is the mode
  static constexpr const char* ANIMATOR_TARGET = "target";   // moved to a random pose per choice

  explicit TargetModes(TouchPadWeapon& owner) : owner(owner) {}
  TargetModes(const TargetModes&) = delete;
  TargetModes& operator=(const TargetModes&) = delete;

  // From TouchPadWeapon::OnEnable, after its aim subscriptions: targetMode back to 0, the panel's
  // buttons, then the mode change (which applies mode 0 at once).
  void OnEnable();
  // From TouchPadWeapon::OnDisable: ends every subscription and timer, and puts the panel into its
  // default (closed) state, since its close buttons stop listening with the component.
  void OnDisable();
  // From TouchPadWeapon::OnUpdate, except while the aim is in transition: the random renewal.
  void OnUpdate(float deltaTime);
  // A location became active: the mode in force is applied again, now to that range.
  void OnActivateLocation(int id);

  // Shows or hides every target (a frame later) with its colliders.
  void TargetShowHide(bool isShow);
  // enabled = isOn on every collider of the object and of its active descendants.
  static void ColliderSwitch(tr::Object& object, bool isOn);

  // The names this looks up in content, for TouchPadWeapon's declaration (tr::RequiredNames).
  static tr::RequiredNames::Needs Needs();

  float timerChangeTarget = 0.f;  // seconds towards the next random choice
  std::uint64_t generation = 0;   // counts mode changes

 private:
  void OnModeChange(int x);
  void StartCansRoutine(int x);
  void RandomChoice(std::uint64_t ofGeneration, float r);

  TouchPadWeapon& owner;
  bool wired = false;
  tr::rx::SubscriptionBag disEnable;      // the panel, the mode change, the random choices
  tr::rx::SubscriptionBag targetModeBag;  // the per-target timers of the mode in force
  tr::RoutineHandle cansWaiter;
};

}  // namespace tenring
