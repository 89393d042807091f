/*
 * Turns a caught exception into log lines and a filled-in panel. TryCatch and Guard run an action
 * and pass what it throws through Describe; the report then reaches the Show that stores it, logs
 * it, fills the texts and turns the panel on. The back-key registration follows the panel: taken
 * when it is shown on an enabled component, given up in Hide and OnDisable.
 */
#include "shell/ErrorView.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/SingletonLookup.h"

namespace tenring {
namespace {
tr::Ref<ErrorView> instance;

// An unset text is skipped, so a panel lacking one field still shows the others.
void Put(const tr::Ref<tr::ui::Text>& field, const std::string& value) {
  if (auto* t = field.Get()) t->text = value;
}

void LogReport(const ErrorReport& r) {
  tr::LogError("exception " + r.type + " from " + r.source + ": " + r.message);
  if (!r.stackTrace.empty()) tr::LogDetail("stack trace:\n" + r.stackTrace);
}
}  // namespace

ErrorView* ErrorView::Instance() {
  return tr::FindInstance(instance);
}

void ErrorView::OnEnable() {
  if (auto* button = closeButton.Get()) closeClick = button->onClick.Connect([this] { Hide(); });
  // OnDisable gave up the back key; a panel still open at that time needs it again.
  if (shown()) ListenForBack();
}

void ErrorView::ListenForBack() {
  backKey = BackKey::Add(BackKey::Layer::Popup, [this] {
    if (!shown()) return false;
    Hide();
    return true;
  });
}

void ErrorView::OnDisable() {
  closeClick.Disconnect();
  backKey.Reset();
}

bool ErrorView::shown() const {
  auto* panel = viewParent.Get();
  return panel && panel->activeSelf();
}

void ErrorView::Show(const std::exception_ptr& error) {
  // Skipping one frame leaves this function out, so the trace starts at its caller.
  Show(Describe(error, CaptureStackTrace(1)));
}

void ErrorView::Show(const ErrorReport& r) {
  report = r;
  LogReport(r);
  Put(errorType, r.type);
  Put(errorSource, r.source);
  Put(errorMessage, r.message);
  Put(errorStackTrace, r.stackTrace);
  if (auto* panel = viewParent.Get()) panel->SetActive(true);
  // The active() test keeps a second Show from registering twice. On a disabled component the
  // registration waits for OnEnable.
  if (!backKey.active() && isActiveAndEnabled()) ListenForBack();
}

void ErrorView::Hide() {
  if (auto* panel = viewParent.Get()) panel->SetActive(false);
  backKey.Reset();
}

void ErrorView::TryCatch(const std::function<void()>& action) {
  if (!action) return;
  try {
    action();
  } catch (...) {
    Show(Describe(std::current_exception(), CaptureStackTrace()));
  }
}

void ErrorView::Guard(const std::function<void()>& action) {
  if (auto* view = Instance()) {
    view->TryCatch(action);
    return;
  }
  if (!action) return;
  try {
    action();
  } catch (...) {
    LogReport(Describe(std::current_exception(), CaptureStackTrace()));
  }
}

}  // namespace tenring
