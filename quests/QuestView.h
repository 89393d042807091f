#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"
#include "platform/rx/Observable.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRef.h"
#include "platform/ui/Text.h"
#include "quests/QuestDescriptionProvider.h"
#include "quests/QuestManager.h"

namespace tenring {

// The quest panel: a button that opens and closes it, one row per quest slot (description,
// progress, reward, a check mark when done), a marker when no quest is left, and a blinking
// button while a quest is finished and the panel is closed. It pays finished quests when open
// and hands each replaced row over to its new quest with a short animation.
class QuestView : public tr::Component, public tr::Tracked<QuestView> {
 public:
  using QuestDescriptionProvider = tenring::QuestDescriptionProvider;

  // One row of the panel.
  class SingleQuestView {
   public:
    tr::Ref<tr::Object> parent;  // the row's root
    tr::Ref<tr::ui::Text> descriptionText;
    tr::Ref<tr::ui::RectTransform> bottomLayout;  // rebuilt after its texts change
    tr::Ref<tr::ui::Text> progressText;
    tr::Ref<tr::ui::Text> rewardText;
    tr::Ref<tr::Object> isDoneCheckmark;

    void Fields(tr::FieldVisitor& f);

    // Shows a quest; isDone when its progress reached its requirement.
    void Show(const QuestManager::QuestInfo& quest, int rewardAmount, bool& isDone);
    // Hands the row over to what the next refresh shows: a copy of the old content slides out
    // while the row fades in. OnReadyToRefresh runs 0.6 s in; a switch that follows a running one
    // waits 1 s first.
    void SwitchToNextQuest(std::function<void()> OnReadyToRefresh);
    // Plain text: every tag ("<" to the next ">") removed; a "<" never closed stays as text.
    static std::string PoorText(std::string_view text);
    static void PoorText(tr::ui::Text& text) { text.text = PoorText(text.text); }
    bool IsPermanentlyHidden() const { return m_isPermanentlyHidden; }
    void IsPermanentlyHidden(bool v);
    bool IsSwitching() const { return switchSq.IsActive() || waitSq.IsActive(); }
    // Ends the animation without its callbacks and destroys the copy.
    void Stop();

    bool m_isPermanentlyHidden = false;
    tr::Sequence switchSq;  // the hand-over in progress
    tr::Sequence waitSq;    // the wait before a hand-over that follows a running one
    tr::Ref<tr::Object> copy;

   private:
    void HandOver(const std::function<void()>& OnReadyToRefresh);
  };

  static constexpr float SWITCH_WAIT = 1.f;
  static constexpr float REFRESH_AT = 0.6f;
  static constexpr float FADE_TIME = 0.2f;
  static constexpr float SLIDE = -100.f;

  tr::Ref<tr::Object> questPanel;
  tr::Ref<tr::ui::Button> openCloseQuestPanel;
  tr::ui::SpriteRef notificationOff;
  tr::ui::SpriteRef notificationOn;
  float blinkTotal = 0.5f;
  float blinkTimer = 0.f;
  std::vector<SingleQuestView> singleViews;
  tr::Ref<tr::Object> noMoreQuests;
  // The manager whose quests are shown (the scene's manager when not set); also checked at load:
  // the panel must have a row for each of its slots.
  tr::Ref<QuestManager> questManager;

  // The stream of ranges activated (the scene controller's OnActivateLocation), which sits above
  // the quests: the controller fills this at start-up. Unset, nothing opens the panel by itself.
  static inline std::function<tr::rx::Observable<int>()> activateLocationSource;

  void Fields(tr::FieldVisitor& f) override;
  std::string AuthoringError() const override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  static QuestView* Instance();

  // A range was activated: descriptions follow it and the panel opens.
  void OnActivateLocation(int id);
  void ShowQuestPanel(bool flag);
  void ShowNotification(bool flag);
  void RefreshSingleQuestViews();
  void CheckFinishedAndNewQuests();
  bool IsOpen() const { return questPanel && questPanel->activeSelf(); }
  bool IsBlinking() const { return blinkTimer > 0.f; }

 private:
  QuestManager* Manager() const;
  void SetButtonSprite(const tr::ui::SpriteRef& sprite);

  static inline tr::Ref<QuestView> instance;
  tr::Event<>::Connection clickConnection;
  bool destroyed = false;
};

}  // namespace tenring
