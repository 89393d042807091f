#pragma once
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/Subject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/VButton.h"

namespace tenring {

// A button for something that can be locked: a weapon, a range, a part or a camouflage. It shows
// the item's lock state and price, runs the purchase or advert dialog when a locked item is
// clicked, and hands clicks of unlocked items on through onClickLockButton. nameObject is the
// item's category word and id its id; the item identifier is the two together.
class VButtonLock : public VButton {
 public:
  static constexpr int GLOBAL = -1;  // chooseID of an item that is not kept per weapon
  // numLock values.
  static constexpr int UNLOCKED = 0;
  static constexpr int LOCKED_FOR_ADVERT = 1;
  static constexpr int LOCKED_FOR_COINS = 2;
  static constexpr const char* CAMO = "camo";  // the category whose purchases count for quests

  tr::Ref<tr::ui::Image> lockImage;  // shown while locked for an advert
  tr::Ref<tr::Object> coinObj;       // shown while locked for coins
  tr::Ref<tr::ui::Text> costText;    // shows cost
  // Worked out when enabled: 0 free, -1 an advert, else coins. Global items take it from the
  // catalogue, per-weapon ones from the LockPriceList on the same object.
  int cost = 0;
  int typeButton = 0;  // non-zero: no lock display, and a click on a locked item does nothing
  // GLOBAL, or the weapon index whose lock and price the button shows. The weapon editing sets it
  // and enables the button again.
  int chooseID = GLOBAL;
  tr::rx::ReactiveValue<int> numLock{UNLOCKED};

  // Every click on an unlocked (or free) item, for the game to act on.
  static tr::rx::Observable<VButtonLock*> onClickLockButton() { return lockClicks.AsObservable(); }

  // Shows lockImage, coinObj and costText for numLock and cost.
  void SetView();

  void OnEnable() override;
  void Fields(tr::FieldVisitor& f) override;
  // A per-weapon button needs a price for its weapon on the same object.
  std::string AuthoringError() const override;

 private:
  // Whether the lock entry (global or for chooseID) is still locked.
  bool EntryLocked() const;
  void OnLockClick();
  std::string ItemId() const { return nameObject + std::to_string(id); }

  static inline tr::rx::Subject<VButtonLock*> lockClicks;  // published by OnLockClick only
  // False when a per-weapon button's weapon has no price: the item cannot be bought.
  bool forSale = true;
};

}  // namespace tenring
