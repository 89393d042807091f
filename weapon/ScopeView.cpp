/*
 * Decides anew on each update whether the sight is being looked through and passes the answer to
 * Show, which acts only when it changes. The render texture is made on first showing and kept for
 * later ones.
 */
#include "weapon/ScopeView.h"

#include <algorithm>

#include "controls/TouchPadWeapon.h"
#include "platform/core/Object.h"
#include "weapon/GameMode.h"
#include "weapon/Weapon.h"

namespace tenring {

void ScopeView::OnUpdate() {
  Show(LookedThrough());
}

bool ScopeView::LookedThrough() const {
  const GameMode* game = GameMode::Instance();
  if (!game || game->isEditMode.Value() || game->numEquipScope().Value() != 2) return false;
  const TouchPadWeapon* pad = game->touchPadWeapon.Get();
  if (!pad || !pad->object().activeInHierarchy() || !pad->isAim.Value()) return false;
  Weapon* weapon = game->currentWeapon();
  return weapon && weapon->GetAimCameraTransform() == (scopeCamera ? &scopeCamera->transform() : nullptr);
}

void ScopeView::Show(bool on) {
  if (on == isShown || !scopeCamera) return;
  isShown = on;
  if (on) {
    if (!texture) {
      // The authored size is held to 16 to 2048: 384 stays, 5000 becomes 2048 and 0 becomes 16.
      const int size = std::clamp(textureSize, 16, 2048);
      texture = tr::Texture::RenderTarget(size, size, "scope picture");
    }
    scopeCamera->targetTexture = texture;
    // The range's sky, as the player's own view has it.
    if (const tr::Camera* main = tr::Camera::main(); main && main != scopeCamera.Get())
      scopeCamera->backgroundColor = main->backgroundColor;
    if (picture) picture->material.SetTexture(texture);
  }
  // Enabled last, once its target and background are set, so that it does not draw elsewhere
  // first.
  scopeCamera->SetEnabled(on);
  if (view) view->SetActive(on);
}

}  // namespace tenring
