#include "weapon/HandsManager.h"

#include "platform/core/SingletonLookup.h"
#include "weapon/Weapon.h"

namespace tenring {

HandsManager* HandsManager::Instance() {
  static tr::Ref<HandsManager> cache;
  return tr::FindInstance(cache);
}

tr::Animator* HandsManager::anim() {
  if (!m_anim && hands)
    if (auto* a = hands->GetComponentInChildren<tr::Animator>(true)) m_anim = a->SelfAs<tr::Animator>();
  return m_anim.Get();
}

void HandsManager::SetTrigger(std::string_view trigger) {
  if (!hands || !hands->activeSelf()) return;
  if (auto* a = anim()) a->SetTrigger(trigger);
}

void HandsManager::ShowAndObtain(Weapon& weapon, int animationHardCase) {
  (void)weapon;
  (void)animationHardCase;
}

void HandsManager::Hide() {
  if (hands) hands->SetActive(false);
}

}  // namespace tenring
