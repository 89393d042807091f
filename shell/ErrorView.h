#pragma once
#include <exception>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/BackKey.h"
#include "shell/ErrorReport.h"

namespace tenring {

// A diagnostic panel: an exception's type, where it was thrown, its message and its stack trace.
// Guarded actions run through TryCatch, which shows whatever they throw instead of letting it end
// the game. The panel closes with its close button or the back key (taken before anything under
// it, as a popup is).
class ErrorView : public tr::Component, public tr::Tracked<ErrorView> {
 public:
  tr::Ref<tr::Object> viewParent;  // the panel, hidden until an error is shown
  tr::Ref<tr::ui::Text> errorType;
  tr::Ref<tr::ui::Text> errorSource;
  tr::Ref<tr::ui::Text> errorMessage;
  tr::Ref<tr::ui::Text> errorStackTrace;
  tr::Ref<tr::ui::Button> closeButton;

  // The cached view, else the first active one in the loaded scenes; nullptr when none.
  static ErrorView* Instance();

  void Show(const std::exception_ptr& error);
  void Show(const ErrorReport& report);
  void Hide();
  bool shown() const;
  // Runs action; an exception it throws is shown here (and logged) and goes no further.
  void TryCatch(const std::function<void()>& action);
  // TryCatch on the Instance; with no view in the loaded scenes the error is logged only.
  static void Guard(const std::function<void()>& action);

  const ErrorReport& lastReport() const { return report; }

  void OnEnable() override;
  void OnDisable() override;
  void Fields(tr::FieldVisitor& f) override {
    f("viewParent", viewParent);
    f("errorType", errorType);
    f("errorSource", errorSource);
    f("errorMessage", errorMessage);
    f("errorStackTrace", errorStackTrace);
    f("closeButton", closeButton);
  }

 private:
  void ListenForBack();  // the back key hides the panel while it is shown
  ErrorReport report;
  tr::Event<>::ScopedConnection closeClick;
  BackKey::Registration backKey;
};

}  // namespace tenring
