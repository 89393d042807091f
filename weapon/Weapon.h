#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"
#include "weapon/PartModel.h"

namespace tenring {

// One firearm model of the game scene: its capacities and rate of fire, the slots of the parts it
// offers, and the objects that present a shot (animator, shell port, magazine, flash, smoke).
class Weapon : public tr::Component {
 public:
  enum class TypeWeapon { pistol = 0, smg = 1, rifl = 2 };

  // One part slot the weapon offers.
  struct Parts {
    GroupPart groupPart = GroupPart::none;
    int id = 0;
    tr::Ref<tr::Object> mainObj;                  // the part's model
    std::vector<tr::Ref<tr::Object>> dopObjList;  // by group: laser beam and light, iron sights
    void Fields(tr::FieldVisitor& f) {
      f("groupPart", groupPart);
      f("id", id);
      f("mainObj", mainObj);
      f("dopObjList", dopObjList);
    }
  };

  int ammo = 0;
  int ammoPlus = 0;
  float timeShot = 0.2f;
  TypeWeapon typeWeapon = TypeWeapon::pistol;
  bool isHammer = false;
  glm::vec3 fireModeCamPositon{0.f};
  glm::vec3 fireModeCamAimPositon{0.f};
  std::vector<glm::vec3> offsetAim;     // by numEquipScope, 0 to 2
  std::vector<glm::vec3> offsetCamAim;  // by numEquipScope
  tr::Ref<tr::Object> aimCanvasObj;
  tr::Ref<tr::Animator> animator;
  std::vector<tr::Ref<tr::ParticleSystem>> particleList;
  tr::Ref<tr::Object> shellPath;
  tr::Ref<tr::Object> magazineObj;
  std::vector<Parts> partsList;
  tr::Ref<tr::Object> independentTransformRef;
  tr::AssetRef<tr::AnimatorController> animCtrlOne;
  tr::AssetRef<tr::AnimatorController> animCtrlHand;
  tr::Ref<tr::Object> fieryShotEffect;
  tr::Ref<tr::Object> particleSmokePreset;

  void Fields(tr::FieldVisitor& f) override;
  // Every weapon offers both laser slots of its kind, each with at least one object.
  std::string AuthoringError() const override;

  // The first slot of this group and id, or nullptr.
  const Parts* FindPart(GroupPart groupPart, int id) const;

  // The laser ids of a kind: 0 and 1 for a pistol, 2 and 3 for the long guns.
  static int FirstLaserId(TypeWeapon type) { return type == TypeWeapon::pistol ? 0 : 2; }

  // The weapon's animator takes the controller for being held.
  void SetHandAnimator();
  // Back to parent in the stand-alone pose of independentTransformRef, with the stand-alone
  // controller.
  void SetFree(tr::Transform* parent);
  // The camera of the first scope slot with id 1, or nullptr.
  tr::Transform* GetAimCameraTransform();
  // Muzzle flash (withFire) and a copy of the smoke template, which ends itself.
  void PlayShotEffects(bool withFire);
  // Shows the flash for two frames.
  tr::Routine FireEffect();
};

}  // namespace tenring

template <>
struct tr::EnumNames<tenring::Weapon::TypeWeapon> {
  static constexpr std::array names{"pistol", "smg", "rifl"};
};
