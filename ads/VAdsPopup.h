#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"
#include "platform/rx/Subject.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/rx/Unit.h"

namespace tr::ui {
class Button;
class Text;
}  // namespace tr::ui

namespace tenring {

// The in-game offer: coins for a video, a video when coins are short, a purchase for coins, or a
// video to unlock an item. Its yes confirms at once (a purchase) or after the publisher reports a
// watched video. One offer is live at a time; callers hear the confirmation on eventOk.
class VAdsPopup : public tr::Component, public tr::Tracked<VAdsPopup> {
 public:
  // The kinds of offer (typePopup).
  static constexpr int VIDEO_FOR_COINS = 0;
  static constexpr int SHORT_OF_COINS = 1;
  static constexpr int BUY_FOR_COINS = 2;
  static constexpr int VIDEO_TO_UNLOCK = 3;

  struct Offer {
    int num = 0;     // the kind, above
    int reward = 0;  // coins the advert grants
    int cost = 0;    // the price
    int coin = 0;    // the balance at the time
    bool operator==(const Offer&) const = default;
  };
  enum class Language { English, Russian, Chinese };

  bool isScene = false;
  tr::Ref<tr::ui::Text> messageText;
  tr::Ref<tr::ui::Button> buttonYes, buttonNo;
  int typePopup = 0;

  // The confirmation: one value per confirmed offer.
  static tr::rx::Observable<tr::rx::Unit> eventOk() { return confirmations.AsObservable(); }
  // Every offer made.
  static tr::rx::Observable<Offer> offered() { return offers.AsObservable(); }
  // The subscriptions of the live offer; the next offer, or the popup going away, disposes them.
  static inline tr::rx::SubscriptionBag disPopup;

  // Opens the popup marked isScene (inactive ones included) with the offer.
  static void Init(int num, int reward, int cost, int coin);
  // Confirms the live offer, as the popup's yes does when it has paid off.
  static void Confirm();
  // Hears the live offer's confirmation once, for as long as caller lives.
  static void OnConfirm(tr::Component& caller, std::function<void()> action);

  // The question for an offer; the same markup and numbers in every language. Empty for an
  // unknown kind (the text stays as it was).
  static std::string Message(int num, int reward, int cost, int coin, Language language);
  // The system's language as the popup words it: Russian, Chinese, else English.
  static Language SystemLanguage();

  void init(int num, int reward, int cost, int coin);
  void btnYes();
  void btnNo();
  void Hide();
  bool paused() const { return pausedGame; }

  void Fields(tr::FieldVisitor& f) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Wire();
  void Unpause();

  static inline tr::rx::Subject<tr::rx::Unit> confirmations;
  static inline tr::rx::Subject<Offer> offers;
  // Counts offers: a reward that arrives for an abandoned offer confirms nothing.
  static inline int offerSerial = 0;
  static inline tr::Ref<VAdsPopup> livePopup;

  bool pausedGame = false;  // this popup set the time scale to 0
  bool wired = false;
  tr::Event<>::ScopedConnection yesClick, noClick;
};

}  // namespace tenring
