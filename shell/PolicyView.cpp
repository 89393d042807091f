/*
 * Drives the consent screen's windows, spinner and overlay from one current state. Init picks the
 * window pair for the orientation and connects the buttons; clicks and the loading calls only
 * store a request, which OnUpdate carries out through Enter. The overlay starts opaque and clears
 * by itself, and in Done it closes again; the accept callback runs once it is fully opaque.
 */
#include "shell/PolicyView.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "shell/PolicyTexts.h"

namespace tenring {

namespace {

void SetShown(PolicyWindow* w, bool on) {
  if (w) w->Show(on);
}

void SetLabel(const tr::Ref<tr::ui::Text>& text, const std::string& key) {
  if (auto* t = text.Get()) t->text = PolicyTexts::GetLocalText(key);
}

}  // namespace

void PolicyView::Init(PolicyViewOrientation orientation, const PolicyViewStyle* style) {
  const bool portrait = orientation == PolicyViewOrientation::Portrait;
  windowRef = portrait ? windowPortrait : windowLandscape;
  errorRef = portrait ? errorPortrait : errorLandscape;
  // All four are hidden, so the pair of the other orientation stays out of sight and the chosen
  // pair waits for Enter to show it.
  for (auto* w : {windowLandscape.Get(), errorLandscape.Get(), windowPortrait.Get(), errorPortrait.Get()})
    SetShown(w, false);
  PolicyWindow* win = window();
  PolicyWindow* err = errorWindow();
  // Without a style, the windows and the spinner keep their current look.
  if (style) {
    if (win) win->Style(*style);
    if (err) err->Style(*style);
  }
  clicks.clear();
  if (win) {
    if (auto* t = win->headerText.Get()) t->text.clear();
    if (auto* t = win->mainText.Get()) t->text.clear();
    SetLabel(win->agreeText, "agree");
    SetLabel(win->okText, "button_ok");
    if (auto* b = win->agreeButton.Get()) {
      // Handlers already on the button are dropped, so a second Init does not make one click
      // toggle the tick twice.
      b->onClick.Clear();
      clicks.emplace_back(b->onClick.Connect([this] { SetChecked(!m_isChecked); }));
    }
    if (auto* b = win->okButton.Get()) {
      b->onClick.Clear();
      clicks.emplace_back(b->onClick.Connect([this] { RequestState(State::Done); }));
    }
  }
  if (err) {
    SetLabel(err->mainText, "no_connection");
    SetLabel(err->okText, "try_again");
    if (auto* b = err->okButton.Get()) {
      b->onClick.Clear();
      clicks.emplace_back(b->onClick.Connect([this] {
        if (OnUserRetriesLoading) OnUserRetriesLoading();
      }));
    }
  }
  if (auto* overlay = overlayImage.Get()) {
    // Both end colours keep the overlay's own red, green and blue and differ only in alpha, so a
    // fade does not shift its hue.
    overlayColorTransparent = overlayColorOpaque = overlay->color;
    overlayColorTransparent.a = 0.f;
    overlayColorOpaque.a = 1.f;
    overlay->color = overlayColorOpaque;
    overlay->raycastTarget = false;
  }
  if (auto* spinner = loadingImage.Get()) {
    if (style) spinner->sprite = style->loadingSprite;
    spinner->object().SetActive(true);
  }
}

PolicyView::State PolicyView::CurrentState() {
  if (!m_currentState) m_currentState = State::None;
  return *m_currentState;
}

void PolicyView::RequestState(State next) {
  // A request for the state in force is ignored and leaves a different pending request alone.
  if (next == CurrentState()) return;
  m_nextState = next;
}

void PolicyView::SetChecked(bool checked) {
  if (PolicyWindow* w = window()) {
    if (auto* c = w->checkmarkImage.Get()) c->SetEnabled(checked);
    // The OK button is active only while the box is ticked, so the player cannot ask for Done
    // before ticking it.
    if (auto* b = w->okButton.Get()) b->object().SetActive(checked);
  }
  m_isChecked = checked;
}

tr::Ref<HypertextContainer> PolicyView::HrefContainer() const {
  PolicyWindow* w = window();
  return w ? w->hrefContainer : tr::Ref<HypertextContainer>();
}

void PolicyView::EndLoading(const std::string& header, const std::string& main) {
  if (header.empty() || main.empty()) {
    RequestState(State::Error);
    return;
  }
  if (PolicyWindow* w = window()) {
    if (auto* t = w->headerText.Get()) t->text = header;
    if (auto* t = w->mainText.Get()) t->text = main;
  }
  RequestState(State::Loaded);
}

void PolicyView::Enter(State next) {
  PolicyWindow* win = window();
  PolicyWindow* err = errorWindow();
  auto* spinner = loadingImage.Get();
  switch (next) {
    case State::Loading:
      SetShown(win, true);
      if (win) win->ContentEnabled(false);
      if (spinner) spinner->object().SetActive(true);
      SetShown(err, false);
      break;
    case State::Error:
      SetShown(win, false);
      if (spinner) spinner->object().SetActive(false);
      SetShown(err, true);
      break;
    case State::Loaded:
      SetShown(win, true);
      if (win) win->ContentEnabled(true);
      // Each newly loaded document starts unticked, which also hides the OK button.
      SetChecked(false);
      if (spinner) spinner->object().SetActive(false);
      SetShown(err, false);
      break;
    case State::Done:
      // From here the overlay takes the pointer, keeping clicks from the window behind it during
      // the fade.
      if (auto* overlay = overlayImage.Get()) overlay->raycastTarget = true;
      break;
    case State::None:
      break;
  }
  m_currentState = next;
}

void PolicyView::OnUpdate() {
  if (m_nextState && *m_nextState != CurrentState()) Enter(*m_nextState);
  m_nextState.reset();
  if (auto* overlay = overlayImage.Get()) {
    const float a = overlay->color.a;
    // With 0.5 seconds for a fade, a frame of 0.125 seconds moves alpha by 0.25, so four frames
    // cover it; a duration of zero or less finishes in one.
    const float step = transitionsDuration > 0.f ? tr::Time::deltaTime() / transitionsDuration : 1.f;
    if (CurrentState() == State::Done) {
      if (a < 1.f) {
        const float t = std::clamp(a + step, 0.f, 1.f);
        overlay->color = overlayColorTransparent + (overlayColorOpaque - overlayColorTransparent) * t;
        // The clamp makes the last t exactly 1, so the equality holds; the a < 1 test above then
        // keeps the callback from running again.
        if (overlay->color.a == 1.f && OnUserAcceptsPolicy) OnUserAcceptsPolicy();
      }
    } else if (a > 0.f) {
      const float t = std::clamp(a - step, 0.f, 1.f);
      overlay->color = overlayColorTransparent + (overlayColorOpaque - overlayColorTransparent) * t;
    }
  }
  // The turn is per frame, not per second: at -6 degrees the spinner needs 60 frames for a full
  // circle.
  if (CurrentState() == State::Loading)
    if (auto* spinner = loadingImage.Get()) spinner->transform().Rotate({0.f, 0.f, loadingDeltaRotation});
}

}  // namespace tenring
