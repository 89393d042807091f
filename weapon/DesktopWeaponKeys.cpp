#include "weapon/DesktopWeaponKeys.h"

#include "platform/input/Input.h"
#include "progress/GameBase.h"
#include "range/VSound.h"
#include "weapon/GameMode.h"
#include "weapon/WeaponNames.h"

namespace tenring {

void DesktopWeaponKeys::OnUpdate() {
  GameMode* game = GameMode::Instance();
  if (!game) return;
  // The space bar and a controller's right trigger work the shot button.
  for (const tr::Key key : {tr::Key::Space, tr::Key::TriggerRight}) {
    if (tr::Input::GetKeyDown(key)) game->PressShot();
    if (tr::Input::GetKeyUp(key)) game->ReleaseShot();
  }
  // A reload waits for the events of the weapon in use; changing weapon meanwhile would leave it
  // waiting for good, so the keys wait for the reload instead.
  if (!game->isCanReload().Value()) return;
  const int count = static_cast<int>(game->weaponList.size());
  for (int i = 0; i < 8 && i < count; ++i) {
    if (!tr::Input::GetKeyDown(static_cast<tr::Key>(static_cast<int>(tr::Key::Digit1) + i))) continue;
    if (auto gb = GameBase::Shared()) gb->choose = i;
    game->SetStart();
    VSound::Play(WeaponNames::CLIP_CHOOSE, false, true, true, 1.f);
  }
}

}  // namespace tenring
