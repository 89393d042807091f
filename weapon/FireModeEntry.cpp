#include "weapon/FireModeEntry.h"

#include "controls/TouchPadWeapon.h"
#include "progress/Setting.h"
#include "progress/VTextValue.h"
#include "ui/VUIAnimator.h"
#include "weapon/GameMode.h"

namespace tenring {

void FireModeEntry::OnStart() {
  GameMode* game = GameMode::Instance();
  if (!game) return;
  game->isEditMode.SetValue(false);
  // The game scene opens with the workbench's shop panel out; fire mode starts with it put away,
  // as the way in from the workbench leaves it. Left out, its Close would lower a weapon that was
  // never raised for it, out of sight.
  VUIAnimator::SetDefault(WeaponNames::PANEL_MAIN_SHOP);
  const auto& groups = game->modeCanvasGroup;
  for (std::size_t i = 0; i < groups.size() && i < 2; ++i) {
    if (!groups[i]) continue;
    groups[i]->alpha = i == 1 ? 1.f : 0.f;
    groups[i]->blocksRaycasts = i == 1;
  }
  if (TouchPadWeapon* pad = game->touchPadWeapon.Get()) {
    pad->triggerInstantAim = true;
    pad->object().SetActive(true);
  }
  game->SetStart();
  if (aimed && game->touchPadWeapon) game->touchPadWeapon->isAim.SetValue(true);
  Setting* setting = Setting::Instance();
  VTextValue* coin = VTextValue::FindText(TEXT_COIN);
  if (setting && coin)
    setting->COIN.Subscribe([coin](int value) { coin->value.SetValue(static_cast<float>(value)); })
        .AddTo(dis);
}

}  // namespace tenring
