/*
 * Feeds the quest panel from the manager's quest list and decides what happens to finished quests:
 * paid at once while the panel is open, announced by a blinking button while it is closed. Quest
 * progress, opening the panel and the middle of a row's animation all lead to
 * RefreshSingleQuestViews, which calls CheckFinishedAndNewQuests when a finished quest meets an
 * open panel. That method has the manager complete quests and starts a hand-over on the affected
 * rows, whose callback refreshes again. Rows are packed, so a quest's row can lie above its slot.
 * Once OnDestroy has set destroyed, both methods return without doing anything.
 */
#include "quests/QuestView.h"

#include "localisation/TextCase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SingletonLookup.h"
#include "platform/core/Time.h"
#include "platform/res/Templates.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "range/VSound.h"

namespace tenring {
namespace {

// Takes in graphics on inactive objects too, because HandOver calls this on a row it has just
// switched off.
void SetAlpha(tr::Object& root, float alpha) {
  for (auto* g : root.GetComponentsInChildren<tr::ui::Graphic>(true)) g->color.a = alpha;
}

// Every graphic of root fades to alpha over duration, joined into sq.
void JoinFades(tr::Sequence& sq, tr::Object& root, float alpha, float duration, bool first) {
  // With first set, the first fade is appended and the rest join it, so the group starts after
  // whatever sq already holds. Without it every fade joins the tween added last and runs alongside
  // it.
  for (auto* g : root.GetComponentsInChildren<tr::ui::Graphic>(true)) {
    tr::Tween fade = tr::tweens::Float(
        *g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration);
    if (first)
      sq.Append(fade);
    else
      sq.Join(fade);
    first = false;
  }
  // With no graphics there is nothing to append, so an interval keeps the sequence as long as it
  // would have been.
  if (first) sq.AppendInterval(duration);
}

void Rebuild(const tr::Ref<tr::ui::RectTransform>& rect) {
  if (rect) tr::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace

// ---- a row ----

void QuestView::SingleQuestView::Fields(tr::FieldVisitor& f) {
  f("parent", parent);
  f("descriptionText", descriptionText);
  f("bottomLayout", bottomLayout);
  f("progressText", progressText);
  f("rewardText", rewardText);
  f("isDoneCheckmark", isDoneCheckmark);
}

// Unset widgets are skipped one by one, but isDone is written in every case. The row's own active
// state is left alone, so showing a quest does not bring back a hidden row.
void QuestView::SingleQuestView::Show(const QuestManager::QuestInfo& quest, int rewardAmount, bool& isDone) {
  if (descriptionText) descriptionText->text = UpperOutsideMarkup(QuestDescriptionProvider::Get(quest));
  if (progressText)
    progressText->text = std::to_string(quest.progress) + " / " + std::to_string(quest.requirement);
  if (rewardText) rewardText->text = std::to_string(rewardAmount);
  // The new texts can change width, so the layout is rebuilt now rather than left with the old
  // sizes.
  Rebuild(bottomLayout);
  // Equality decides: 5 of 5 is done, 4 of 5 is not.
  isDone = quest.requirement == quest.progress;
  if (isDoneCheckmark) isDoneCheckmark->SetActive(isDone);
}

// Copies the text between tags and jumps past each closing bracket. For "<b>Hit</b> 5" it appends
// nothing, then "Hit", then " 5", giving "Hit 5". In "a < b" the bracket is never closed, so the
// rest is copied whole and the loop ends.
std::string QuestView::SingleQuestView::PoorText(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('<', at);
    // A missing "<" is passed on as npos, so the single test below covers both no tag and an
    // unclosed one.
    const std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
    if (close == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, open - at));
    at = close + 1;
  }
  return out;
}

// The flag outlives the SetActive call: a hand-over in progress reads it before switching the row
// back on.
void QuestView::SingleQuestView::IsPermanentlyHidden(bool v) {
  m_isPermanentlyHidden = v;
  if (parent) parent->SetActive(!v);
}

void QuestView::SingleQuestView::Stop() {
  waitSq.Kill();
  switchSq.Kill();
  if (copy) tr::Engine::Get().Destroy(copy.Get());
  copy.Reset();
}

// A refresh run from within a hand-over can complete another quest and ask for a switch of the
// same row again. Such a request waits instead of cutting the animation short. A full hand-over
// lasts 0.6 + 0.2 + 0.2 = 1 s, which SWITCH_WAIT matches.
void QuestView::SingleQuestView::SwitchToNextQuest(std::function<void()> OnReadyToRefresh) {
  if (!switchSq.IsPlaying() && !waitSq.IsActive()) {
    HandOver(OnReadyToRefresh);
    return;
  }
  // A new request restarts the wait, so several in quick succession end in one hand-over, 1 s
  // after the last of them.
  waitSq.Kill();
  waitSq = tr::CreateSequence();
  waitSq.AppendInterval(SWITCH_WAIT).AppendCallback([this, OnReadyToRefresh] { HandOver(OnReadyToRefresh); });
  if (parent) waitSq.SetTarget(parent->LifeTokenOf());
}

// Timeline: the copy stands still until 0.6 s, when the row is refilled; it slides and fades out
// until 0.8 s; then it is destroyed, the row is switched on and fades in until 1 s. The row must
// still show the old content on entry, since the copy is cloned from it.
void QuestView::SingleQuestView::HandOver(const std::function<void()>& OnReadyToRefresh) {
  if (!parent) return;
  tr::Object& row = *parent;
  // The old content, frozen as plain text, slides away while the row refills underneath.
  if (copy) tr::Engine::Get().Destroy(copy.Get());
  switchSq.Kill();
  tr::Transform* holder = row.transform().parent();
  tr::Object* made = tr::Templates::Instantiate(row, holder, false);
  if (!made) return;
  // Placed right after the row among its siblings, the copy takes the row's place in the order
  // once the row is switched off.
  made->transform().SetSiblingIndex(row.transform().GetSiblingIndex() + 1);
  made->transform().SetLocalPosition(row.transform().localPosition());
  made->SetActive(true);
  for (auto* t : made->GetComponentsInChildren<tr::ui::Text>(true)) PoorText(*t);
  if (auto groups = made->GetComponentsInChildren<tr::ui::LayoutGroup>(true); !groups.empty())
    if (auto* rect = groups.front()->object().GetComponent<tr::ui::RectTransform>())
      tr::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  copy = made->Self();
  row.SetActive(false);
  SetAlpha(row, 0.f);

  switchSq = tr::CreateSequence();
  switchSq.SetTarget(row.LifeTokenOf());
  switchSq.AppendInterval(REFRESH_AT);
  switchSq.AppendCallback(OnReadyToRefresh);
  tr::Tween slide = tr::tweens::LocalMoveBy(made->transform(), glm::vec3(SLIDE, 0.f, 0.f), FADE_TIME);
  switchSq.Append(slide);
  // Passing false makes the fades run together with the slide appended just before.
  JoinFades(switchSq, *made, 0.f, FADE_TIME, false);
  switchSq.AppendCallback([this] {
    // The copy has done its work.
    if (copy) tr::Engine::Get().Destroy(copy.Get());
    copy.Reset();
    // The refresh at 0.6 s may have found no quest for this row and hidden it, so the flag is
    // checked before the row is shown.
    if (parent && !m_isPermanentlyHidden) parent->SetActive(true);
  });
  JoinFades(switchSq, row, 1.f, FADE_TIME, true);
  switchSq.OnKill([this] { switchSq = tr::Sequence(); });
}

// ---- the panel ----

void QuestView::Fields(tr::FieldVisitor& f) {
  f("questPanel", questPanel);
  f("openCloseQuestPanel", openCloseQuestPanel);
  f("notificationOff", notificationOff);
  f("notificationOn", notificationOn);
  f("blinkTotal", blinkTotal);
  f("blinkTimer", blinkTimer);
  f("singleViews", singleViews);
  f("noMoreQuests", noMoreQuests);
  f("questManager", questManager);
}

// Reports the first problem found; an empty string means none. blinkTotal has to be positive
// because IsBlinking is nothing more than blinkTimer being above 0.
std::string QuestView::AuthoringError() const {
  const std::string who = "QuestView on '" + object().name() + "': ";
  if (blinkTotal <= 0.f)
    return who + "blinkTotal must be above 0 (it is the time between two blinks), not " +
           std::to_string(blinkTotal);
  if (questManager && static_cast<int>(singleViews.size()) < questManager->maxQuests)
    return who + "has " + std::to_string(singleViews.size()) + " quest rows for " +
           std::to_string(questManager->maxQuests) + " quest slots; it needs one row per slot";
  for (std::size_t i = 0; i < singleViews.size(); ++i)
    if (!singleViews[i].parent) return who + "row " + std::to_string(i) + " has no parent object";
  return {};
}

QuestView* QuestView::Instance() {
  return tr::FindInstance(instance);
}

QuestManager* QuestView::Manager() const {
  return questManager ? questManager.Get() : QuestManager::Instance();
}

// Hooks up the manager, the activated ranges and the button before the first refresh. A panel that
// starts open takes the full opening path, so layouts are rebuilt and finished quests paid; a
// closed one only refreshes, which may start the blinking.
void QuestView::OnStart() {
  if (QuestManager* manager = Manager()) manager->OnQuestProgress = [this] { RefreshSingleQuestViews(); };
  if (activateLocationSource)
    AddSubscription(activateLocationSource().Subscribe([this](int id) { OnActivateLocation(id); }));
  if (openCloseQuestPanel)
    clickConnection = openCloseQuestPanel->onClick.Connect([this] {
      VSound::Play(VSound::TAP_CLIP_NAME, false, true, true, 1.f);
      ShowQuestPanel(!IsOpen());
    });
  if (IsOpen())
    ShowQuestPanel(true);
  else
    RefreshSingleQuestViews();
}

// While blinking, the timer runs down from blinkTotal and is refilled in the same frame it
// expires, so IsBlinking stays true between frames. With 0.5 the sprite changes about every half
// second.
void QuestView::OnUpdate() {
  if (blinkTimer <= 0.f) return;
  blinkTimer -= tr::Time::deltaTime();
  if (blinkTimer > 0.f) return;
  tr::ui::Image* image = openCloseQuestPanel ? openCloseQuestPanel->image() : nullptr;
  // The sprite now on the button tells which half of the blink this is, so no separate flag can
  // drift from it.
  const bool on = image && image->sprite == notificationOn;
  SetButtonSprite(on ? notificationOff : notificationOn);
  blinkTimer = blinkTotal;
}

void QuestView::OnDestroy() {
  // Nothing may call back into a panel that is gone: not the quests' refresh, not a row's
  // pending hand-over.
  destroyed = true;
  clickConnection.Disconnect();
  for (SingleQuestView& row : singleViews) row.Stop();
  if (QuestManager* manager = Manager(); manager && manager->OnQuestProgress)
    manager->OnQuestProgress = nullptr;
}

void QuestView::SetButtonSprite(const tr::ui::SpriteRef& sprite) {
  if (tr::ui::Image* image = openCloseQuestPanel ? openCloseQuestPanel->image() : nullptr) {
    image->sprite = sprite;
    image->SetVerticesDirty();
  }
}

// The range is set first because opening the panel refreshes the descriptions, which depend on it.
void QuestView::OnActivateLocation(int id) {
  QuestDescriptionProvider::SetCurrentRange(id);
  ShowQuestPanel(true);
}

void QuestView::ShowNotification(bool flag) {
  // Repeated refreshes with a finished quest call this again and again; returning early keeps them
  // from restarting the blink.
  if (IsBlinking() == flag) return;
  blinkTimer = flag ? blinkTotal : 0.f;
  SetButtonSprite(flag ? notificationOn : notificationOff);
}

// The panel is activated before the refresh so that IsOpen is already true and finished quests are
// paid instead of announced. Closing only hides the panel.
void QuestView::ShowQuestPanel(bool flag) {
  if (questPanel) questPanel->SetActive(flag);
  if (!flag) return;
  RefreshSingleQuestViews();
  ShowNotification(false);
  for (SingleQuestView& row : singleViews) Rebuild(row.bottomLayout);
  CheckFinishedAndNewQuests();
}

void QuestView::RefreshSingleQuestViews() {
  if (destroyed) return;
  QuestManager* manager = Manager();
  if (!manager) return;
  const auto& quests = manager->currentQuests;
  // Equal sizes also guarantee that shown can never run past the last row below.
  if (quests.size() != singleViews.size()) {
    tr::LogError("SingleViews[] !~ ModelQuests[] : " + std::to_string(singleViews.size()) +
                 " != " + std::to_string(quests.size()));
    return;
  }
  std::size_t shown = 0;
  bool anyDone = false;
  // Empty slots are skipped and later quests move up: slots A, None, C fill rows 0 and 1, and row
  // 2 is hidden.
  for (const auto& quest : quests) {
    if (quest.type == QuestManager::QuestType::None) continue;
    bool isDone = false;
    singleViews[shown++].Show(quest, manager->rewardAmount, isDone);
    anyDone = anyDone || isDone;
  }
  for (std::size_t k = shown; k < singleViews.size(); ++k) singleViews[k].IsPermanentlyHidden(true);
  if (noMoreQuests) noMoreQuests->SetActive(shown == 0);
  if (!anyDone) return;
  if (IsOpen())
    CheckFinishedAndNewQuests();
  else
    ShowNotification(true);
}

// The texts are not refreshed here: HandOver still needs the old content for its copy, so the
// refresh goes along as the callback.
void QuestView::CheckFinishedAndNewQuests() {
  if (destroyed) return;
  QuestManager* manager = Manager();
  if (!manager) return;
  std::vector<int> newQuestIndices;
  manager->CompleteQuests(newQuestIndices);
  // Rows show the quests that are not None, in slot order: the row to animate is the one that
  // shows the slot's new quest (or, when it is None, what moves up into its place).
  for (int slot : newQuestIndices) {
    std::size_t row = 0;
    // Counts the quests before the slot, using the list as it stands after CompleteQuests. With A,
    // None, C and slot 2, only A counts, so row 1 is animated.
    for (int s = 0; s < slot; ++s)
      if (manager->currentQuests[static_cast<std::size_t>(s)].type != QuestManager::QuestType::None) ++row;
    if (row < singleViews.size()) singleViews[row].SwitchToNextQuest([this] { RefreshSingleQuestViews(); });
  }
}

}  // namespace tenring
