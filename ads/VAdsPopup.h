#pragma once
#include "platform/rx/Subject.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/rx/Unit.h"

namespace tenring {

// The offer to watch an advert for coins. The popup itself comes with the adverts; until then an
// offer is remembered and never confirmed.
class VAdsPopup {
 public:
  struct Offer {
    int num = 0;     // 0: coins offered freely, 1: not enough coins for something
    int reward = 0;  // coins the advert grants
    int cost = 0;    // what the player lacked coins for
    int coin = 0;    // the balance at the time
    bool operator==(const Offer&) const = default;
  };

  static inline tr::rx::Subject<tr::rx::Unit> eventOk;  // the advert's reward arrived
  static inline tr::rx::SubscriptionBag disPopup;      // the offer's listeners
  static inline tr::rx::Subject<Offer> offered;        // every offer shown

  static void Init(int num, int reward, int cost, int coin) {
    disPopup.Clear();
    offered.OnNext({num, reward, cost, coin});
  }
};

}  // namespace tenring
