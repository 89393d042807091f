#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/res/DataAsset.h"
#include "platform/ui/Image.h"
#include "shell/PolicyViewStyle.h"
#include "shell/PolicyWindow.h"

namespace tenring {

enum class PolicyViewOrientation { Landscape = 0, Portrait = 1 };

// The consent screen: a small state machine (loading, error, loaded, done) under a fading overlay,
// with a spinner while loading. State requests take effect at the next frame; two requests in one
// frame leave the last, and a request for the state in force is ignored.
class PolicyView : public tr::Component {
 public:
  enum class State { None = 0, Loading = 1, Error = 2, Loaded = 3, Done = 4 };

  tr::Ref<tr::ui::Image> overlayImage;
  float transitionsDuration = 0.5f;  // seconds for a full fade
  tr::Ref<tr::ui::Image> loadingImage;
  float loadingDeltaRotation = -6.f;  // degrees per frame
  tr::Ref<PolicyWindow> windowLandscape, errorLandscape, windowPortrait, errorPortrait;
  std::vector<tr::AssetRef<PolicyViewStyle>> styles;
  std::function<void()> OnUserRetriesLoading;
  std::function<void()> OnUserAcceptsPolicy;

  void Init(PolicyViewOrientation orientation, const PolicyViewStyle* style);
  State CurrentState();
  void RequestState(State next);
  bool IsChecked() const { return m_isChecked; }
  void SetChecked(bool checked);
  tr::Ref<HypertextContainer> HrefContainer() const;
  PolicyWindow* window() const { return windowRef.Get(); }
  PolicyWindow* errorWindow() const { return errorRef.Get(); }
  void StartLoading() { RequestState(State::Loading); }
  // Shows the converted document, or the error window when either text is empty.
  void EndLoading(const std::string& header, const std::string& main);

  void OnUpdate() override;
  void OnLateUpdate() override { CurrentState(); }
  void Fields(tr::FieldVisitor& f) override {
    f("overlayImage", overlayImage);
    f("transitionsDuration", transitionsDuration);
    f("loadingImage", loadingImage);
    f("loadingDeltaRotation", loadingDeltaRotation);
    f("windowLandscape", windowLandscape);
    f("errorLandscape", errorLandscape);
    f("windowPortrait", windowPortrait);
    f("errorPortrait", errorPortrait);
    f("styles", styles);
  }

 private:
  void Enter(State next);

  std::optional<State> m_currentState;
  std::optional<State> m_nextState;
  tr::Color overlayColorTransparent{0.f};
  tr::Color overlayColorOpaque{0.f, 0.f, 0.f, 1.f};
  tr::Ref<PolicyWindow> windowRef, errorRef;
  bool m_isChecked = false;
  std::vector<tr::Event<>::ScopedConnection> clicks;
};

}  // namespace tenring

template <>
struct tr::EnumNames<tenring::PolicyViewOrientation> {
  static constexpr std::array names{"Landscape", "Portrait"};
};
