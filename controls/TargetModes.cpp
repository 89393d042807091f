/*
 * Applies one of three behaviours to the targets of the active range whenever the owner's
 * targetMode notifies. A mode button writes its id there, while the random renewal and a newly
 * activated location force a notification of the unchanged value; both paths end in OnModeChange.
 * That method first drops the timers of the mode before, then starts routines on the owner and
 * fills targetModeBag with new timers. The generation number lets a late random choice tell
 * whether the mode that ordered it is still in force.
 */
#include "controls/TargetModes.h"

#include <vector>

#include "controls/TouchPadWeapon.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/rx/FrameSources.h"
#include "progress/VButton.h"
#include "range/CansManager.h"
#include "range/TargetsAnimatorOperator.h"
#include "ui/VStateAnimator.h"
#include "ui/VUIAnimator.h"

namespace tenring {

namespace {

using Targets = std::vector<tr::Ref<VStateAnimator>>;

constexpr float SHOWN_STILL = 0.5f;  // the static mode's state
constexpr float SWEEP_PERIOD = 5.f;  // the moving mode's cycle: 1 s down, 4 s back up
constexpr float SWEEP_DOWN = 1.f;
constexpr float SWEEP_UP = 4.f;
constexpr float HIDE_TIME = 0.5f;
constexpr float TARGET_POSE_TIME = 0.3f;

void Tween(const tr::Ref<VStateAnimator>& target, float to, float time) {
  if (auto* t = target.Get()) t->TweenAnimator(time, 0.f, to, tr::Ease::Linear, true);
}

void Set(const tr::Ref<VStateAnimator>& target, float value) {
  if (auto* t = target.Get()) t->stateValue = value;
}

tr::Routine ShowRoutine(bool isShow) {
  // The target list is read after this wait, so the colliders switched are those of the list as it
  // stands a frame after the request.
  co_await tr::NextFrame{};
  TargetsAnimatorOperator::EnableAllTargets(isShow);
  for (const auto& target : TargetsAnimatorOperator::GetTargets())
    if (auto* t = target.Get()) TargetModes::ColliderSwitch(t->object(), isShow);
}

tr::Routine CansRoutine(int targetMode) {
  // The wait has no time limit: without a can manager it lasts until StartCansRoutine or OnDisable
  // stops it.
  co_await tr::WaitUntil{[] { return CansManager::Instance() != nullptr; }};
  if (auto* manager = CansManager::Instance()) manager->InitMode(targetMode);
}

}  // namespace

tr::RequiredNames::Needs TargetModes::Needs() {
  return {{VButton::NAME_KIND, PANEL},
          {VButton::NAME_KIND, BUTTON_BACK},
          {VButton::NAME_KIND, BUTTON_MODE},
          {VUIAnimator::NAME_KIND, PANEL}};
}

void TargetModes::ColliderSwitch(tr::Object& object, bool isOn) {
  for (auto* c : object.GetComponentsInChildren<tr::Collider>()) c->SetEnabled(isOn);
}

void TargetModes::TargetShowHide(bool isShow) {
  owner.StartRoutine(ShowRoutine(isShow));
}

void TargetModes::OnEnable() {
  owner.targetMode = MODE_STATIC;
  VButton::onClick()
      .Where([](VButton* b) { return b->nameObject == PANEL; })
      .Subscribe([] {
        // Back to the default first, so that opening starts from the closed state even if the
        // panel was left open.
        VUIAnimator::SetDefault(PANEL);
        VUIAnimator::SetState(PANEL, 1);
      })
      .AddTo(disEnable);
  VButton::onClick()
      .Where([](VButton* b) { return b->nameObject == BUTTON_BACK; })
      .Subscribe([] { VUIAnimator::SetState(PANEL, 0); })
      .AddTo(disEnable);
  VButton::onClick()
      .Where([](VButton* b) { return b->nameObject == BUTTON_MODE; })
      .Subscribe([this](VButton* b) {
        owner.targetMode = b->id;
        VUIAnimator::SetState(PANEL, 0);
      })
      .AddTo(disEnable);
  wired = true;
  owner.targetMode.Subscribe([this](int x) { OnModeChange(x); }).AddTo(disEnable);
}

void TargetModes::OnDisable() {
  wired = false;
  disEnable.Clear();
  targetModeBag.Clear();
  cansWaiter.Stop();
  VUIAnimator::SetDefault(PANEL);
}

void TargetModes::OnUpdate(float deltaTime) {
  // Time counts in random mode alone; the sum is kept, not reset, while another mode is in force.
  if (owner.targetMode.Value() != MODE_RANDOM) return;
  timerChangeTarget += deltaTime;
  if (timerChangeTarget >= RANDOM_RENEWAL) {
    timerChangeTarget = 0.f;
    // The value stays MODE_RANDOM, so the notification is forced to make OnModeChange run again
    // with a new generation and a new draw.
    owner.targetMode.ForceNotify();
  }
}

void TargetModes::OnActivateLocation(int id) {
  (void)id;  // the operator of the location just enabled is the active one
  if (wired) owner.targetMode.ForceNotify();
}

void TargetModes::StartCansRoutine(int x) {
  // A wait left by an earlier mode would otherwise resume beside the new one once the manager
  // appears, and the older mode could be set up too.
  cansWaiter.Stop();
  cansWaiter = owner.StartRoutine(CansRoutine(x));
}

void TargetModes::OnModeChange(int x) {
  targetModeBag.Clear();
  ++generation;
  // True for the moving and the random mode alike; TouchPadWeapon::ShotCost then pays from
  // bulletCost2List.
  owner.isMoveTarget = x > 0;
  const Targets targets = TargetsAnimatorOperator::GetTargets();
  StartCansRoutine(x);
  switch (x) {
    case MODE_STATIC:
      TargetShowHide(true);
      for (const auto& target : targets) Tween(target, SHOWN_STILL, HIDE_TIME);
      break;
    case MODE_MOVING:
      TargetShowHide(true);
      // One cycle per target: at 0 s the state is set to 1 and falls to 0, at 1 s it is set to 0
      // and rises to 1, which ends at 5 s as the next cycle begins. Setting the state before each
      // tween keeps small timing errors from adding up.
      for (const auto& target : targets)
        tr::rx::Timer(0.0, SWEEP_PERIOD)
            .Subscribe([this, target] {
              Set(target, 1.f);
              Tween(target, 0.f, SWEEP_DOWN);
              // The inner timer goes into the mode's bag as well, so a mode change during the fall
              // also cancels the rise.
              tr::rx::Timer(SWEEP_DOWN)
                  .Subscribe([target] {
                    Set(target, 0.f);
                    Tween(target, 1.f, SWEEP_UP);
                  })
                  .AddTo(targetModeBag);
            })
            .AddTo(targetModeBag);
      break;
    case MODE_RANDOM: {
      TargetShowHide(false);
      for (const auto& target : targets) {
        Tween(target, 0.f, HIDE_TIME);
        tr::rx::Timer(HIDE_TIME)
            .Subscribe([target] {
              Set(target, 0.f);
              Tween(target, 1.f, HIDE_TIME);
            })
            .AddTo(targetModeBag);
      }
      // The first draw delays the choice by up to a second, the second decides which target it
      // falls on.
      const float d = tr::Random::Range(0.f, 1.f);
      const float r = tr::Random::Range(0.f, 1.f);
      // Not in the mode's bag: the choice still shows after a later mode change.
      tr::rx::Timer(d).Subscribe([this, gen = generation, r] { RandomChoice(gen, r); }).AddTo(disEnable);
      break;
    }
    // An id outside the three modes has still ended the old timers and been passed to the can
    // manager.
    default:
      break;
  }
}

void TargetModes::RandomChoice(std::uint64_t ofGeneration, float r) {
  VStateAnimator::PlayAnima(ANIMATOR_TARGET, TARGET_POSE_TIME, 0.f, tr::Random::Range(0.f, 1.f),
                            tr::Ease::Linear, true);
  const Targets& list = TargetsAnimatorOperator::GetTargets();
  // Splits 0 to 1 into equal shares, one per target: with 4 targets and r = 0.6 the bounds 0.25
  // and 0.5 fail and 0.75 holds, so index 2 is chosen. An empty list skips the loop, and with it
  // the division by zero.
  const auto count = static_cast<float>(list.size());
  for (size_t i = 0; i < list.size(); ++i)
    if (r < static_cast<float>(i + 1) / count) {
      TargetsAnimatorOperator::EnableTarget(static_cast<int>(i));
      if (auto* t = list[i].Get()) ColliderSwitch(t->object(), true);
      break;
    }
  // Only a choice of the mode still in force may end that mode's timers: a later mode's timers
  // (the moving sweep) must go on.
  if (ofGeneration == generation) targetModeBag.Clear();
}

}  // namespace tenring
