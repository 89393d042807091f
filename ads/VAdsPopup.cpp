/*
 * Carries one offer at a time from the question to its confirmation. Init picks the scene's popup,
 * whose init pauses the game and shows the text; yes then confirms at once or after a rewarded
 * video, and the confirmation goes out on a static subject. Init empties the shared subscription
 * bag, so callers must call OnConfirm after it. A static serial number ties a video's reward to
 * the offer that started it.
 */
#include "ads/VAdsPopup.h"

#include "ads/AdEmpty.h"
#include "localisation/SystemLanguage.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "range/VSound.h"

namespace tenring {

namespace {

std::string Bold(int n) {
  return "<b>" + std::to_string(n) + "</b>";
}

}  // namespace

VAdsPopup::Language VAdsPopup::SystemLanguage() {
  switch (SystemLanguages::Current()) {
    // The enum needs its namespace here, because inside the class the plain name finds this member
    // function.
    case tenring::SystemLanguage::Russian:
      return Language::Russian;
    case tenring::SystemLanguage::ChineseSimplified:
    case tenring::SystemLanguage::ChineseTraditional:
      return Language::Chinese;
    default:
      return Language::English;
  }
}

std::string VAdsPopup::Message(int num, int reward, int cost, int coin, Language language) {
  switch (language) {
    case Language::Russian:
      switch (num) {
        case VIDEO_FOR_COINS:
          return "Посмотреть рекламу и получить " + Bold(reward) + " монет?";
        case SHORT_OF_COINS:
          // A price of 500 against a balance of 350 names 150 as the shortfall. The difference is
          // printed as it is, so this kind is for a balance below the price.
          return "Не хватает " + Bold(cost - coin) + " монет.\nПосмотреть рекламу и получить " +
                 Bold(reward) + " монет?";
        case BUY_FOR_COINS:
          return "Купить выбранный элемент за " + Bold(cost) + " монет?";
        case VIDEO_TO_UNLOCK:
          return "Открыть новый элемент за просмотр рекламы?";
      }
      break;
    case Language::Chinese:
      switch (num) {
        case VIDEO_FOR_COINS:
          return "观看视频获得 " + Bold(reward) + " 金币?";
        case SHORT_OF_COINS:
          return "金币不足,还需 " + Bold(cost - coin) + " 金币.\n观看视频获得 " + Bold(reward) + " 金币?";
        case BUY_FOR_COINS:
          return "购买需要花费 " + Bold(cost) + " 金币?";
        case VIDEO_TO_UNLOCK:
          return "观看广告获得新物品";
      }
      break;
    case Language::English:
      switch (num) {
        case VIDEO_FOR_COINS:
          return "Watch a video and get " + Bold(reward) + " coins?";
        case SHORT_OF_COINS:
          return "You need " + Bold(cost - coin) + " more coins.\nWatch a video and get " + Bold(reward) +
                 " coins?";
        case BUY_FOR_COINS:
          return "Buy the chosen item for " + Bold(cost) + " coins?";
        case VIDEO_TO_UNLOCK:
          return "Unlock the new item by watching a video?";
      }
      break;
  }
  return {};
}

void VAdsPopup::Fields(tr::FieldVisitor& f) {
  f("isScene", isScene);
  f("messageText", messageText);
  f("buttonYes", buttonYes);
  f("buttonNo", buttonNo);
}

void VAdsPopup::Init(int num, int reward, int cost, int coin) {
  disPopup.Clear();
  VAdsPopup* popup = nullptr;
  for (VAdsPopup* p : Loaded())
    if (p->isScene) {
      popup = p;
      break;
    }
  if (popup)
    popup->init(num, reward, cost, coin);
  else
    tr::LogError("Не могу найти popup с рекламой");
  // Sent after the bag has been emptied, so a listener that calls OnConfirm from here keeps its
  // subscription. It goes out even when no popup was found.
  offers.OnNext({num, reward, cost, coin});
}

void VAdsPopup::Confirm() {
  confirmations.OnNext();
}

// The subscription has two owners, the offer's bag and the caller, and whichever ends first
// disposes it. First drops it after one confirmation, so a later offer cannot run an old action.
void VAdsPopup::OnConfirm(tr::Component& caller, std::function<void()> action) {
  const auto subscription =
      eventOk().First().Subscribe([action = std::move(action)](tr::rx::Unit) { action(); });
  subscription.AddTo(disPopup);
  caller.AddSubscription(subscription);
}

void VAdsPopup::init(int num, int reward, int cost, int coin) {
  disPopup.Clear();
  ++offerSerial;  // an earlier offer's video, still playing, no longer confirms anything
  livePopup = SelfAs<VAdsPopup>();
  object().SetActive(true);
  // Only a popup the player can see may pause the game, or nothing would ever unpause it.
  if (object().activeInHierarchy() && !pausedGame) {
    tr::Time::SetTimeScale(0.f);
    pausedGame = true;
  }
  Wire();
  typePopup = num;
  // Confirm is static and knows no popup, so the popup closes by hearing its own event. A purchase
  // depends on this to close; after a video the popup is already hidden and the second Hide
  // changes nothing.
  eventOk()
      .Subscribe([self = SelfAs<VAdsPopup>()](tr::rx::Unit) {
        if (VAdsPopup* p = self.Get()) p->Hide();
      })
      .AddTo(disPopup);
  const std::string message = Message(num, reward, cost, coin, SystemLanguage());
  if (tr::ui::Text* text = messageText.Get(); text && !message.empty()) text->text = message;
}

void VAdsPopup::btnYes() {
  if (typePopup == BUY_FOR_COINS) {
    Confirm();
    return;
  }
  // Hiding sets the time scale back to 1 before the video starts, but leaves disPopup alone, so
  // the caller's action still waits for the reward.
  Hide();
  AdEmpty* facade = AdEmpty::Instance();
  if (!facade) {
    tr::LogError("VAdsPopup: no AdEmpty is loaded, so no video can be shown");
    return;
  }
  // The callback uses static members only, so it does not need the popup to exist still. If offer
  // 5 started the video and offer 6 has since opened, 5 no longer matches and nothing is
  // confirmed.
  facade->ShowRewardPanel("", [serial = offerSerial] {
    if (serial != offerSerial) return;
    VSound::Click();
    Confirm();
  });
}

void VAdsPopup::btnNo() {
  VSound::Click();
  Hide();
}

void VAdsPopup::Hide() {
  object().SetActive(false);
  Unpause();
}

// Hide, OnDisable and OnDestroy can all lead here for one closing; the flag lets the first restore
// the time and keeps a popup that paused nothing from touching the scale.
void VAdsPopup::Unpause() {
  if (!pausedGame) return;
  pausedGame = false;
  tr::Time::SetTimeScale(1.f);
}

void VAdsPopup::OnDisable() {
  Unpause();
}

// Only the popup with the latest offer clears the shared state; an old one destroyed late would
// otherwise drop the new offer's listeners.
void VAdsPopup::OnDestroy() {
  Unpause();
  // The offer goes with the popup's scene: its listeners, and any video still playing for it.
  if (livePopup.Get() == this) {
    disPopup.Clear();
    ++offerSerial;
    livePopup = {};
  }
}

// Runs once, at the popup's first offer, so both button references must be set by then: a button
// missing at that moment stays unconnected.
void VAdsPopup::Wire() {
  if (wired) return;
  wired = true;
  const auto self = SelfAs<VAdsPopup>();
  if (tr::ui::Button* yes = buttonYes.Get())
    yesClick = yes->onClick.Connect([self] {
      if (VAdsPopup* p = self.Get()) p->btnYes();
    });
  if (tr::ui::Button* no = buttonNo.Get())
    noClick = no->onClick.Connect([self] {
      if (VAdsPopup* p = self.Get()) p->btnNo();
    });
}

}  // namespace tenring
