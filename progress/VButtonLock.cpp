#include "progress/VButtonLock.h"

#include <optional>
#include <utility>

#include "ads/VAdsPopup.h"
#include "platform/core/Log.h"
#include "progress/LockPriceList.h"
#include "progress/Setting.h"
#include "quests/QuestManager.h"

namespace tenring {

namespace {

// The dialog modes.
constexpr int MODE_ADVERT_FOR_COINS = 1;  // too few coins: an advert for coinForAds coins
constexpr int MODE_BUY = 2;               // confirm buying for cost coins
constexpr int MODE_ADVERT_UNLOCK = 3;     // unlock by watching an advert

// What a click offered, kept by value: the reward may arrive after the button was disabled, or
// even destroyed, and must still go to the item that was offered.
struct Offer {
  tr::Ref<VButtonLock> button;
  std::string nameObject;
  int id = 0;
  int chooseID = VButtonLock::GLOBAL;
  int cost = 0;

  void Unlock(Setting& s) const {
    const std::string itemId = nameObject + std::to_string(id);
    if (chooseID < 0) {
      s.OnLockSaveItem(itemId, false);
    } else {
      s.OnLockSaveItem(itemId, false, chooseID);
      if (nameObject == VButtonLock::CAMO)
        QuestManager::RegisterProgress(QuestManager::QuestType::BuySkin, id, 1);
    }
    if (VButtonLock* b = button.Get()) b->numLock = VButtonLock::UNLOCKED;
  }
};

// Runs `onSuccess` with the progress holder on the dialog's first success, as the dialog's offer.
template <class F>
void OnFirstSuccess(F onSuccess) {
  VAdsPopup::eventOk()
      .First()
      .Subscribe([onSuccess = std::move(onSuccess)](tr::rx::Unit) {
        if (Setting* s = Setting::Instance()) onSuccess(*s);
      })
      .AddTo(VAdsPopup::disPopup);
}

}  // namespace

bool VButtonLock::EntryLocked() const {
  const Setting* s = Setting::Instance();
  if (!s) return false;
  return chooseID < 0 ? s->GetSaveLockValue(ItemId()) : s->GetSaveLockValue(ItemId(), chooseID);
}

void VButtonLock::OnEnable() {
  VButton::OnEnable();
  const Setting* s = Setting::Instance();
  if (!s)
    tr::LogWarning("VButtonLock '" + object().name() + "': no Setting is loaded, so '" + ItemId() +
                   "' shows unlocked");
  forSale = true;
  if (chooseID < 0) {
    cost = s ? s->GetCostValue(nameObject, id) : 0;
  } else {
    const auto* prices = GetComponent<LockPriceList>();
    const std::optional<int> price = prices ? prices->CostFor(chooseID) : std::nullopt;
    // Never give the item away for a price that is missing: it stays as locked as its entry says.
    forSale = price.has_value();
    cost = price.value_or(0);
    if (!forSale)
      tr::LogError("VButtonLock '" + object().name() + "': no price for weapon " + std::to_string(chooseID) +
                   " in its price list (" + std::to_string(prices ? prices->costList.size() : 0) +
                   " prices); '" + ItemId() + "' cannot be bought");
  }
  const bool locked = EntryLocked();
  if (!forSale)
    numLock = locked ? LOCKED_FOR_ADVERT : UNLOCKED;
  else if (cost == 0 || !locked)
    numLock = UNLOCKED;
  else
    numLock = cost < 0 ? LOCKED_FOR_ADVERT : LOCKED_FOR_COINS;

  // Any button of this item counts, this one's own clicks included.
  onClick()
      .Where([this](VButton* b) { return b->nameObject == nameObject && b->id == id; })
      .Subscribe([this](VButton*) { OnLockClick(); })
      .AddTo(dis);
  numLock.Subscribe([this](int) { SetView(); }).AddTo(dis);
}

void VButtonLock::OnLockClick() {
  // A free item passes whatever its entry says: a first record locks some free items too.
  if ((forSale && cost == 0) || !EntryLocked()) {
    lockClicks.OnNext(this);
    return;
  }
  Setting* s = Setting::Instance();
  if (typeButton != 0 || !forSale || !s) return;

  const Offer offer{SelfAs<VButtonLock>(), nameObject, id, chooseID, cost};
  if (cost < 0) {
    VAdsPopup::Init(MODE_ADVERT_UNLOCK, 0, 0, 0);
    OnFirstSuccess([offer](Setting& holder) { offer.Unlock(holder); });
    return;
  }
  const int balance = s->COIN.Value();
  if (balance < cost) {
    const int reward = s->db ? s->db->coinForAds : 0;
    VAdsPopup::Init(MODE_ADVERT_FOR_COINS, reward, cost, balance);
    OnFirstSuccess([reward](Setting& holder) {
      holder.COIN.SetValue(holder.COIN.Value() + reward);
      holder.SaveProgress();
      QuestManager::RegisterProgress(QuestManager::QuestType::VideoAds, 1);
    });
    return;
  }
  VAdsPopup::Init(MODE_BUY, 0, cost, 0);
  OnFirstSuccess([offer](Setting& holder) {
    // The balance is read again: it must still cover the price when the purchase is confirmed.
    const int now = holder.COIN.Value();
    if (now < offer.cost) {
      tr::LogWarning("VButtonLock: " + std::to_string(now) + " coins no longer pay " +
                     std::to_string(offer.cost) + " for '" + offer.nameObject + std::to_string(offer.id) +
                     "'; nothing bought");
      return;
    }
    holder.COIN.SetValue(now - offer.cost);
    offer.Unlock(holder);
  });
}

void VButtonLock::SetView() {
  if (typeButton != 0) return;
  const int state = numLock.Value();
  if (tr::ui::Image* img = lockImage.Get()) img->SetEnabled(state == LOCKED_FOR_ADVERT);
  if (tr::Object* coins = coinObj.Get()) coins->SetActive(state == LOCKED_FOR_COINS);
  if (tr::ui::Text* text = costText.Get()) text->text = std::to_string(cost);
}

void VButtonLock::Fields(tr::FieldVisitor& f) {
  VButton::Fields(f);
  f("lockImage", lockImage);
  f("coinObj", coinObj);
  f("costText", costText);
  f("typeButton", typeButton);
  f("chooseID", chooseID);
}

std::string VButtonLock::AuthoringError() const {
  if (chooseID < 0) return {};
  const std::string who = "lock button '" + object().name() + "' (chooseID " + std::to_string(chooseID) + ")";
  const auto* prices = GetComponent<LockPriceList>();
  if (!prices) return who + " reads a price per weapon, and its object has no price list (LockPriceList)";
  if (!prices->CostFor(chooseID))
    return who + " is beyond its price list of " + std::to_string(prices->costList.size()) + " prices";
  return {};
}

}  // namespace tenring
