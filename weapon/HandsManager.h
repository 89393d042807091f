#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"
#include "platform/routine/Routine.h"

namespace tenring {

class Weapon;

// The first-person hands of fire mode: shown with the pose of the weapon's kind, moved so that
// the grip point of the chosen weapon lands on it, and holding it there as its parent.
class HandsManager : public tr::Component, public tr::Tracked<HandsManager> {
 public:
  tr::Ref<tr::Object> hands;
  std::vector<tr::Ref<tr::Object>> weaponPositions;  // grip point per weapon index, under hands
  tr::Ref<tr::Object> weapon;                        // authored only

  void Fields(tr::FieldVisitor& f) override {
    f("hands", hands);
    f("weaponPositions", weaponPositions);
    f("weapon", weapon);
  }
  // Hands without a grip point for every weapon index cannot hold every weapon.
  std::string AuthoringError() const override;

  static HandsManager* Instance();
  // The animator of the hands model, looked up once.
  tr::Animator* anim();

  // The pose trigger: "type_" and the hard case's number when it is not 0, else the kind's name.
  static std::string PoseTrigger(const Weapon& weapon, int animationHardCase);

  // Sets the trigger on the hands' animator while the hands are shown.
  void SetTrigger(std::string_view trigger);
  void ShowAndObtain(Weapon& weapon, int animationHardCase);
  // Next frame: the hands turn with the weapon and move so that the chosen weapon's grip point
  // lands on it, and the grip point takes the weapon as its child.
  tr::Routine ObtainWeapon(tr::Ref<Weapon> weapon);
  void Hide();

 private:
  tr::Ref<tr::Animator> m_anim;
};

}  // namespace tenring
