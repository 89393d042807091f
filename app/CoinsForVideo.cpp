/*
 * Ties a button and a balance text to the player's record while the component is enabled. OnEnable
 * makes the click connection and the COIN subscription, and OnDisable drops both, because their
 * callbacks hold a bare this.
 */
#include "app/CoinsForVideo.h"

#include "localisation/DLocalizationManager.h"
#include "platform/core/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/Setting.h"
#include "shell/Game.h"

namespace tenring {

void CoinsForVideo::Fields(tr::FieldVisitor& f) {
  f("button", button);
  f("coinText", coinText);
}

void CoinsForVideo::OnEnable() {
  if (!button)
    if (auto* b = GetComponent<tr::ui::Button>()) button = b->SelfAs<tr::ui::Button>();
  if (tr::ui::Button* b = button.Get()) click = b->onClick.Connect([this] { Offer(); });
  // With no Setting at this moment, the text stays unbound until the next enable.
  if (Setting* s = Setting::Instance())
    s->COIN
        .Subscribe([this](int coins) {
          if (tr::ui::Text* t = coinText.Get())
            t->text = DLocalizationManager::Instance()->GetLocalText(COINS_KEY) + ": <b>" +
                      std::to_string(coins) + "</b>";
        })
        .AddTo(dis);
}

void CoinsForVideo::OnDisable() {
  click = {};
  dis.Clear();
}

void CoinsForVideo::Offer() {
  OfferCoinsForVideo(*this);
}

}  // namespace tenring
