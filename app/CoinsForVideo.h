#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/rx/SubscriptionBag.h"

namespace tr::ui {
class Button;
class Text;
}  // namespace tr::ui

namespace tenring {

// A button that offers the catalogue's coins for a video through the offer popup, and a text that
// shows the balance. On a watched video the coins are added, the record saved and a VideoAds step
// counted.
class CoinsForVideo : public tr::Component {
 public:
  // The balance's caption, in the player's language.
  static constexpr const char* COINS_KEY = "label_coins";

  tr::Ref<tr::ui::Button> button;  // default: the one on this object
  tr::Ref<tr::ui::Text> coinText;  // optional

  void Offer();

  void Fields(tr::FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  tr::Event<>::ScopedConnection click;
  tr::rx::SubscriptionBag dis;
};

}  // namespace tenring
