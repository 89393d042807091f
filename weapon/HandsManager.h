#pragma once
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"

namespace tenring {

class Weapon;

// The first-person hands of fire mode. Showing them around a weapon comes with fire mode; for now
// they can be hidden and forward triggers while shown.
class HandsManager : public tr::Component, public tr::Tracked<HandsManager> {
 public:
  tr::Ref<tr::Object> hands;
  std::vector<tr::Ref<tr::Object>> weaponPositions;  // grip point per weapon index

  void Fields(tr::FieldVisitor& f) override {
    f("hands", hands);
    f("weaponPositions", weaponPositions);
  }

  static HandsManager* Instance();
  // The animator of the hands model, looked up once.
  tr::Animator* anim();

  // Sets the trigger on the hands' animator while the hands are shown.
  void SetTrigger(std::string_view trigger);
  void ShowAndObtain(Weapon& weapon, int animationHardCase);
  void Hide();

 private:
  tr::Ref<tr::Animator> m_anim;
};

}  // namespace tenring
