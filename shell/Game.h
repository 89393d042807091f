#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/BackKey.h"

namespace tenring {

// Offers the catalogue's coins for a video through the offer popup: on a watched video the coins go
// to the progress holder, the record is saved and a VideoAds step counted; then granted runs.
// Every "coins for a video" button calls this.
void OfferCoinsForVideo(tr::Component& caller, std::function<void()> granted = {});

// The menu's screens: 0 the start screen, 1 the weapon choice, 2 the settings. Switches between
// them slide; the back key goes back to the start screen, and there it quits, but only while the
// start screen stands still (a press during a slide does nothing). Choosing a weapon loads the
// game scene. "delete" asks first (deleteConfirm), and "delete_yes" erases the whole progress and
// rebuilds every holder from the empty store, as on a first run.
class Game : public tr::Component, public tr::Tracked<Game> {
 public:
  static constexpr float SLIDE_SECONDS = 0.3f;
  static constexpr float CHEAT_HOLD_SECONDS = 5.f;
  static constexpr float CHOOSE_DELAY = 0.1f;

  static inline tr::Ref<Game> instance;        // the last one created
  static inline bool isKostilLoading = false;  // the loading view was hidden once this run

  tr::Ref<tr::ui::Button> policyButton;  // authored; nothing reads it
  bool isGameScene = true;
  bool isNotChoose = false;
  std::vector<tr::Ref<tr::ui::CanvasGroup>> screenCanvasGroup;
  tr::Ref<tr::ui::RectTransform> mainCanvasRect;
  tr::Ref<tr::Object> deleteConfirm;  // the "delete progress?" dialog, hidden until asked
  tr::Ref<tr::ui::Text> coinText;     // the coin balance

  void Fields(tr::FieldVisitor& f) override {
    f("policyButton", policyButton);
    f("isGameScene", isGameScene);
    f("isNotChoose", isNotChoose);
    f("screenCanvasGroup", screenCanvasGroup);
    f("mainCanvasRect", mainCanvasRect);
    f("deleteConfirm", deleteConfirm);
    f("coinText", coinText);
  }

  void OnCreate() override;
  void OnDestroy() override;

  // mode 2 slides, 1 cross-fades, 0 switches at once.
  void changeScreen(tr::ui::CanvasGroup* show, tr::ui::CanvasGroup* hide, int mode);
  void btnShowAds();
  void AskDeletePrefs();  // shows deleteConfirm
  void deletePrefs();
  // The back key's screen case; true when it acted (or swallowed a press during a slide).
  bool OnBack();

  tr::ui::CanvasGroup* Screen(int i) const;

 private:
  int IndexOf(const tr::ui::CanvasGroup* group) const;
  void WireCheat();
  bool CloseConfirm();

  tr::rx::SubscriptionBag dis;       // ends with the component
  tr::rx::SubscriptionBag disCheat;  // the hidden control's, disposed on its first release
  tr::Event<const tr::ui::PointerEventData&>::ScopedConnection cheatDown, cheatUp;
  BackKey::Registration backScreen, backConfirm;
};

// Shows an interstitial advert whenever it is enabled (the end of a round).
class GameOver : public tr::Component {
 public:
  void OnEnable() override;
};

}  // namespace tenring
