#pragma once
#include "platform/rx/Subject.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/rx/Unit.h"

namespace tenring {

// The offer to watch an advert for coins. The popup itself comes with the adverts; until then an
// offer is remembered and confirmed only by whoever stands in for the popup.
class VAdsPopup {
 public:
  struct Offer {
    int num = 0;     // 0: coins offered freely, 1: not enough coins for something
    int reward = 0;  // coins the advert grants
    int cost = 0;    // what the player lacked coins for
    int coin = 0;    // the balance at the time
    bool operator==(const Offer&) const = default;
  };

  // The advert's reward arrived (or a purchase was confirmed).
  static tr::rx::Observable<tr::rx::Unit> eventOk() { return confirmations.AsObservable(); }
  // Every offer shown.
  static tr::rx::Observable<Offer> offered() { return offers.AsObservable(); }
  static inline tr::rx::SubscriptionBag disPopup;  // the offer's listeners

  static void Init(int num, int reward, int cost, int coin) {
    disPopup.Clear();
    offers.OnNext({num, reward, cost, coin});
  }
  // What the popup does when the player's yes has paid off: the offer's listeners hear eventOk.
  static void Confirm() { confirmations.OnNext(); }

 private:
  static inline tr::rx::Subject<tr::rx::Unit> confirmations;
  static inline tr::rx::Subject<Offer> offers;
};

}  // namespace tenring
