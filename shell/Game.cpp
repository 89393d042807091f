/*
 * Runs the menu: named button clicks, lock buttons and the back key lead to screen changes, scene
 * loads, the video offer or the deletion of progress. OnCreate wires the shared click streams to
 * this component through dis, and OnDestroy cuts them again. Nearly all navigation goes through
 * changeScreen, whose interactable flags also tell OnBack whether a screen is standing or still
 * moving.
 */
#include "shell/Game.h"

#include <string>

#include "ads/AdEmpty.h"
#include "ads/VAdsPopup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/rx/FrameSources.h"
#include "platform/store/PrefsStore.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/EventTrigger.h"
#include "progress/GameBase.h"
#include "progress/Setting.h"
#include "progress/VButton.h"
#include "progress/VButtonLock.h"
#include "progress/VPreferences.h"
#include "quests/QuestManager.h"
#include "range/VSound.h"
#include "shell/MainLoadingUnit.h"
#include "shell/MenuNames.h"
#include "ui/VUIAnimator.h"

namespace tenring {

// The popup is opened first and the grant attached to its confirmation. Without a loaded Setting
// no popup opens and granted never runs.
void OfferCoinsForVideo(tr::Component& caller, std::function<void()> granted) {
  Setting* s = Setting::Instance();
  if (!s) {
    tr::LogWarning("No Setting is loaded, so no coins can be offered for a video");
    return;
  }
  // Fixed when the offer is made, so the coins granted match the amount handed to the popup: a
  // reward of 50 on a balance of 120 gives 170. Without a catalogue the reward is 0.
  const int reward = s->db ? s->db->coinForAds : 0;
  VAdsPopup::Init(VAdsPopup::VIDEO_FOR_COINS, reward, 0, s->COIN.Value());
  // The grant goes to the progress holder, which outlives the caller's scene.
  VAdsPopup::OnConfirm(caller, [reward, granted = std::move(granted)] {
    // Looked up again instead of captured, because the holder seen at the offer may be gone by the
    // time the video ends.
    Setting* holder = Setting::Instance();
    if (!holder) return;
    holder->COIN.SetValue(holder->COIN.Value() + reward);
    holder->SaveProgress();
    QuestManager::RegisterProgress(QuestManager::QuestType::VideoAds, 1);
    if (granted) granted();
  });
}

// Lists the button, lock and clip names the menu depends on. BUTTON_MORE and BUTTON_POLICY are not
// among them, as their handlers do nothing.
tr::RequiredNames::Needs MenuNames::GameNeeds() {
  tr::RequiredNames::Needs needs;
  for (const char* b : {BUTTON_PLAY, BUTTON_BACK_CHOOSE, BUTTON_BACK_PLAY, BUTTON_SETTINGS, BUTTON_ADS,
                        BUTTON_DELETE, BUTTON_DELETE_YES, BUTTON_DELETE_NO, LOCK_CHOOSE})
    needs.push_back({VButton::NAME_KIND, b});
  for (const char* c : {CLIP_CHOOSE, CLIP_BACK, CLIP_BUY}) needs.push_back({VSound::NAME_KIND, c});
  return needs;
}

namespace {

void Sound(const char* clip) {
  VSound::Play(clip, false, true, true, 1.f);
}

}  // namespace

// An index outside the list gives null, which changeScreen takes as nothing to do, so callers need
// no range check of their own.
tr::ui::CanvasGroup* Game::Screen(int i) const {
  return i >= 0 && i < static_cast<int>(screenCanvasGroup.size())
             ? screenCanvasGroup[static_cast<size_t>(i)].Get()
             : nullptr;
}

// A group that is not in the list gives -1, which changeScreen orders before screen 0.
int Game::IndexOf(const tr::ui::CanvasGroup* group) const {
  for (size_t i = 0; i < screenCanvasGroup.size(); ++i)
    if (screenCanvasGroup[i].Get() == group) return static_cast<int>(i);
  return -1;
}

void Game::OnCreate() {
  instance = SelfAs<Game>();
  WireCheat();
  // Every button shares one click stream, so each handler filters by name. The subscription goes
  // into dis because the actions capture this.
  auto on = [this](const char* name, auto action) {
    VButton::onClick()
        .Subscribe([name, action](VButton* b) {
          if (b && b->nameObject == name) action(b);
        })
        .AddTo(dis);
  };
  on(MenuNames::BUTTON_PLAY, [this](VButton*) {
    // With isNotChoose the weapon screen is skipped and play loads the game directly.
    if (isNotChoose) {
      if (auto* unit = MainLoadingUnit::Instance()) unit->LoadGame();
    } else {
      changeScreen(Screen(1), Screen(0), 2);
    }
  });
  on(MenuNames::BUTTON_MORE, [](VButton*) {});
  on(MenuNames::BUTTON_POLICY, [](VButton*) {});
  on(MenuNames::BUTTON_BACK_CHOOSE, [this](VButton*) { changeScreen(Screen(0), Screen(1), 2); });
  on(MenuNames::BUTTON_BACK_PLAY, [this](VButton*) { changeScreen(Screen(0), Screen(2), 2); });
  on(MenuNames::BUTTON_SETTINGS, [this](VButton*) { changeScreen(Screen(2), Screen(0), 2); });
  on(MenuNames::BUTTON_ADS, [this](VButton*) { btnShowAds(); });
  on(MenuNames::BUTTON_DELETE, [this](VButton*) { AskDeletePrefs(); });
  on(MenuNames::BUTTON_DELETE_YES, [this](VButton*) {
    CloseConfirm();
    deletePrefs();
  });
  on(MenuNames::BUTTON_DELETE_NO, [this](VButton*) { CloseConfirm(); });
  VButtonLock::onClickLockButton()
      .Subscribe([this](VButtonLock* b) {
        if (!b || b->nameObject != MenuNames::LOCK_CHOOSE) return;
        // Stored ahead of both branches, so the choice is in place before the game loads or screen
        // 2 opens.
        if (auto gb = GameBase::Shared()) gb->choose = b->id;
        if (isGameScene) {
          Sound(MenuNames::CLIP_CHOOSE);
          // The load follows the click sound by 0.1 s. The timer sits in dis, so destroying the
          // menu in between cancels it.
          tr::rx::Timer(CHOOSE_DELAY)
              .Subscribe([](std::int64_t) {
                if (auto* unit = MainLoadingUnit::Instance()) unit->LoadGame();
              })
              .AddTo(dis);
        } else {
          changeScreen(Screen(2), Screen(1), 2);
        }
      })
      .AddTo(dis);
  // With no Setting loaded at this moment the balance is not bound, and coinText keeps its
  // authored text.
  if (Setting* s = Setting::Instance())
    s->COIN
        .Subscribe([this](int coins) {
          if (tr::ui::Text* t = coinText.Get()) t->text = std::to_string(coins);
        })
        .AddTo(dis);
  VUIAnimator::SetDefault(MenuNames::GROUP_START);
  VUIAnimator::SetState(MenuNames::GROUP_START, 1);

  tr::Time::SetTimeScale(1.f);
  tr::Screen::SetNeverSleep(true);
  // The flag is static, so just the first menu of a run hides the loading view here. On later
  // visits MainLoadingUnit hides it itself when its switch ends.
  if (!isKostilLoading) {
    isKostilLoading = true;
    if (MainLoadingUnit* unit = MainLoadingUnit::Instance())
      if (unit->loadingView) unit->loadingView->SetActive(false);
  }
  backScreen = BackKey::Add(BackKey::Layer::Screen, [this] { return OnBack(); });
}

// The subscriptions, connections and back-key handlers hold a raw this, so they must all end
// before the component does.
void Game::OnDestroy() {
  dis.Clear();
  disCheat.Clear();
  cheatDown = {};
  cheatUp = {};
  backScreen.Reset();
  backConfirm.Reset();
}

void Game::WireCheat() {
  tr::Object* cheat = tr::FindObject(MenuNames::OBJECT_CHEAT);
  if (!cheat) return;
  auto& trigger = tr::ui::EventTrigger::Of(*cheat);
  // Pressing starts a 5 s timer in disCheat. A release after 3 s clears the bag and nothing
  // happens; a hold past 5 s reaches OnLockAllItem.
  cheatDown = trigger.onPointerDown.Connect([this](const tr::ui::PointerEventData&) {
    tr::rx::Timer(CHEAT_HOLD_SECONDS)
        .Subscribe([](std::int64_t) {
          if (Setting* s = Setting::Instance()) s->OnLockAllItem();
        })
        .AddTo(disCheat);
  });
  // The first release ends the control for this menu, held long enough or not.
  cheatUp = trigger.onPointerUp.Connect([this](const tr::ui::PointerEventData&) {
    disCheat.Clear();
    cheatDown = {};
  });
}

// Both groups stop taking input until finish runs, at the end of the slide or fade or at once in
// mode 0. Null groups, or the same group twice, are refused: showing and hiding one screen would
// leave it switched off.
void Game::changeScreen(tr::ui::CanvasGroup* show, tr::ui::CanvasGroup* hide, int mode) {
  if (!show || !hide || show == hide) return;
  hide->interactable = false;
  show->interactable = false;
  // An earlier cross-fade may have left this screen at alpha 0; without the reset a slide would
  // bring it in invisible.
  show->alpha = 1.f;
  // finish runs later, when either screen may already be destroyed, so it holds handles and looks
  // each one up again.
  tr::Ref<tr::ui::CanvasGroup> showRef = show->SelfAs<tr::ui::CanvasGroup>();
  tr::Ref<tr::ui::CanvasGroup> hideRef = hide->SelfAs<tr::ui::CanvasGroup>();
  auto finish = [showRef, hideRef](bool resetPosition) {
    if (tr::ui::CanvasGroup* h = hideRef.Get()) {
      h->object().SetActive(false);
      if (resetPosition) h->object().transform().SetLocalPosition(glm::vec3(0.f));
      h->interactable = true;
    }
    if (tr::ui::CanvasGroup* s = showRef.Get()) s->interactable = true;
  };
  if (mode == 2) {
    // The list order gives the direction. From screen 0 to 1 with a width of 1920, d is 1: the new
    // screen starts at x = 1920 and the old one leaves to -1920. Going back, d is -1 and both
    // signs turn round.
    const float d = IndexOf(hide) < IndexOf(show) ? 1.f : -1.f;
    const float w =
        mainCanvasRect ? mainCanvasRect->rect().size().x : static_cast<float>(tr::Screen::width());
    show->object().SetActive(true);  // first: enabling a rect lays it out at its anchored place
    show->object().transform().SetLocalPosition(glm::vec3(d * w, 0.f, 0.f));
    tr::tweens::LocalMove(show->object().transform(), glm::vec3(0.f), SLIDE_SECONDS);
    // The end of the move itself puts the hidden screen back: a timer of the same length could
    // run before the move's last step, which would leave it off to the side.
    tr::tweens::LocalMove(hide->object().transform(), glm::vec3(-d * w, 0.f, 0.f), SLIDE_SECONDS)
        .OnComplete([finish] { finish(true); });
  } else if (mode == 1) {
    show->alpha = 0.f;
    show->object().SetActive(true);
    auto fade = [](tr::ui::CanvasGroup* g, float to) {
      tr::tweens::Float(
          *g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, SLIDE_SECONDS);
    };
    fade(show, 1.f);
    fade(hide, 0.f);
    // A fade moves nothing, so finish is told to leave the position alone.
    tr::rx::Timer(SLIDE_SECONDS).Subscribe([finish](std::int64_t) { finish(false); }).AddTo(dis);
  } else {
    hide->object().SetActive(false);
    show->object().SetActive(true);
    finish(false);
  }
  // The start and choice screens have animated groups: put in their default state now, moved to
  // state 1 once the transition time is over. The settings screen has none.
  const char* group = show == Screen(0)   ? MenuNames::GROUP_START
                      : show == Screen(1) ? MenuNames::GROUP_CHOOSE
                                          : nullptr;
  if (group) {
    VUIAnimator::SetDefault(group);
    tr::rx::Timer(SLIDE_SECONDS)
        .Subscribe([group](std::int64_t) { VUIAnimator::SetState(group, 1); })
        .AddTo(dis);
  }
}

// A screen stands when it is active and interactable. During a slide from screen 0 to 1 the start
// screen is still active but not interactable, so the press is used up without quitting.
bool Game::OnBack() {
  auto standing = [](tr::ui::CanvasGroup* g) { return g && g->object().activeSelf() && g->interactable; };
  tr::ui::CanvasGroup* start = Screen(0);
  if (start && start->object().activeSelf()) {
    // Quit only from a start screen that stands still: a press during a slide is dropped.
    if (standing(start)) tr::Engine::Get().Quit();
    return true;
  }
  for (int i : {1, 2})
    if (standing(Screen(i))) {
      Sound(MenuNames::CLIP_BACK);
      changeScreen(start, Screen(i), 2);
      return true;
    }
  return false;
}

void Game::btnShowAds() {
  VSound::Click();
  OfferCoinsForVideo(*this, [] { Sound(MenuNames::CLIP_BUY); });
}

void Game::AskDeletePrefs() {
  if (!deleteConfirm) {
    tr::LogWarning("Game: no confirmation dialog for deleting the progress; nothing deleted");
    return;
  }
  deleteConfirm->SetActive(true);
  // On the popup layer the press closes the dialog before OnBack can change the screen or quit.
  backConfirm = BackKey::Add(BackKey::Layer::Popup, [this] { return CloseConfirm(); });
}

// Serves the yes and no buttons as well as the back key. The result matters to the back key: false
// means no open dialog was there to use the press.
bool Game::CloseConfirm() {
  backConfirm.Reset();
  if (!deleteConfirm || !deleteConfirm->activeSelf()) return false;
  deleteConfirm->SetActive(false);
  return true;
}

void Game::deletePrefs() {
  tr::PrefsStore::Main().DeleteAll();
  // Every holder starts again from the empty store, as on a first run; otherwise the old record
  // and settings still in memory would be saved back on pause or quit.
  if (Setting* s = Setting::Instance()) s->Init();
  VPreferences::cameraEnabled() = false;
  VPreferences::lightEnabled() = true;
  VPreferences::soundEnabled() = true;
  VPreferences::vibrationEnabled() = true;
  tr::LogInfo("The player's progress is deleted");
}

void GameOver::OnEnable() {
  tr::LogInfo("游戏结束");
  // The advert needs a loaded AdEmpty; without one the round just ends.
  if (AdEmpty* ads = AdEmpty::Instance()) ads->ADShowChaPing();
}

}  // namespace tenring
