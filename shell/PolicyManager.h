#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"
#include "shell/AccountData.h"
#include "shell/DocLoader.h"
#include "shell/PolicyView.h"

namespace tenring {

// The consent flow of the first scene: choose the account's document for the player's language,
// download it with a time-out and retries, show it, and on acceptance store the flag and load the
// next scene. Once accepted, later starts go straight on without a download.
class PolicyManager : public tr::Component {
 public:
  static constexpr const char* PREFS_KEY = "PrivacyPolicyAccepted";
  static constexpr float LOADING_TIME_OUT = 10.0f;  // seconds
  // Where the project publishes its policy pages ("en.html", "ru.html", "zh.html").
  static constexpr const char* POLICY_PAGE_BASE = "https://tenring.github.io/policy/";

  // Set from the command line (--policy-url): the address to load instead of the account's.
  static inline std::string urlOverride;

  tr::Ref<DocLoader> docLoader;
  tr::Ref<PolicyView> view;
  PolicyViewOrientation viewOrientation = PolicyViewOrientation::Landscape;
  // When set, a screen taller than wide uses the portrait windows whatever viewOrientation says.
  bool orientationFromScreen = false;
  int accountIndex = 0;
  std::vector<AccountData> accountDatas;
  float docLoadingTimer = 0.f;

  bool IsPolicyAccepted();
  void SetPolicyAccepted(bool accepted);
  // Loads the scene one above the active one when the policy is accepted.
  void TryLoadNextScene();
  void AcceptPolicy();
  // The address the flow loads: the override, else the account's document for the language.
  std::string PolicyUrl() const;

  void OnCreate() override { TryLoadNextScene(); }
  void OnStart() override;
  void OnUpdate() override;
  void Fields(tr::FieldVisitor& f) override {
    f("docLoader", docLoader);
    f("view", view);
    f("viewOrientation", viewOrientation);
    f("orientationFromScreen", orientationFromScreen);
    f("accountIndex", accountIndex);
    f("accountDatas", accountDatas);
  }
  std::string AuthoringError() const override;

 private:
  tr::Routine ConsentRoutine();
  bool ShowLoaded();

  std::optional<bool> m_isPolicyAccepted;
  bool retry = false;
};

}  // namespace tenring
