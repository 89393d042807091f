/*
 * Takes the player past the consent scene once acceptance is on record. On creation a stored
 * acceptance loads the next scene at once; otherwise the routine started in OnStart drives the
 * loader and the view. The view answers through two callbacks: one raises the retry flag the
 * routine waits on, the other stores the acceptance and moves on. OnUpdate advances the timer that
 * bounds each download.
 */
#include "shell/PolicyManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "progress/PrefsUtility.h"
#include "shell/PolicyTexts.h"

namespace tenring {

// The stored value is read once and then kept in m_isPolicyAccepted; a missing entry reads as 0,
// and only 1 counts as accepted.
bool PolicyManager::IsPolicyAccepted() {
  if (!m_isPolicyAccepted) m_isPolicyAccepted = PrefsUtility::Get<int>(PREFS_KEY, 0) == 1;
  return *m_isPolicyAccepted;
}

void PolicyManager::SetPolicyAccepted(bool accepted) {
  PrefsUtility::Set<int>(PREFS_KEY, accepted ? 1 : 0);
  m_isPolicyAccepted = accepted;
}

void PolicyManager::TryLoadNextScene() {
  if (!IsPolicyAccepted()) return;
  auto& engine = tr::Engine::Get();
  tr::Scene* active = engine.GetActiveScene();
  const int next = active ? active->buildIndex() + 1 : -1;
  // With no active scene next is -1, and an active scene of index -1 gives 0; both are refused. In
  // a list of 3 scenes, active index 2 gives 3, which is past the end.
  if (next <= 0 || next >= static_cast<int>(engine.BuildList().size())) {
    tr::LogError("Consent: there is no scene after the consent scene in the build list (index " +
                 std::to_string(next) + ")");
    return;
  }
  engine.LoadScene(next, tr::LoadSceneMode::Single);
}

void PolicyManager::AcceptPolicy() {
  // The flag must be set first, since TryLoadNextScene returns without loading while it is unset.
  SetPolicyAccepted(true);
  TryLoadNextScene();
}

std::string PolicyManager::PolicyUrl() const {
  if (!urlOverride.empty()) return urlOverride;
  if (accountIndex < 0 || accountIndex >= static_cast<int>(accountDatas.size())) return {};
  return accountDatas[static_cast<size_t>(accountIndex)].UrlFor(PolicyTexts::CurrentLanguage());
}

std::string PolicyManager::AuthoringError() const {
  if (accountIndex < 0 || accountIndex >= static_cast<int>(accountDatas.size()))
    return "PolicyManager: accountIndex " + std::to_string(accountIndex) +
           " is not an entry of accountDatas (" + std::to_string(accountDatas.size()) + " entries)";
  if (accountDatas[static_cast<size_t>(accountIndex)].localUrls.empty())
    return "PolicyManager: the account has no document address (localUrls is empty)";
  return {};
}

void PolicyManager::OnStart() {
  StartRoutine(ConsentRoutine());
}

void PolicyManager::OnUpdate() {
  docLoadingTimer += tr::Time::deltaTime();
  // The back key leaves the game without consent, as closing the window does.
  if (!IsPolicyAccepted() && tr::Input::GetKeyDown(tr::Key::Back)) tr::Engine::Get().Quit();
}

bool PolicyManager::ShowLoaded() {
  DocLoader* loader = docLoader.Get();
  // An empty Result also differs from true, so an unfinished load shows nothing.
  if (!loader || loader->Result != true) return false;
  view->EndLoading(loader->LoadedHeader, loader->LoadedText);
  // With either text empty, EndLoading has asked for the error window, and false tells the routine
  // to wait for a retry.
  return !loader->LoadedHeader.empty() && !loader->LoadedText.empty();
}

tr::Routine PolicyManager::ConsentRoutine() {
  // Accepted on an earlier start: the next scene is already loading, and nothing is downloaded.
  if (IsPolicyAccepted()) co_return;
  PolicyView* v = view.Get();
  DocLoader* loader = docLoader.Get();
  if (!v || !loader) {
    tr::LogError("Consent: the PolicyManager needs its view and docLoader");
    co_return;
  }
  const AccountData* account = accountIndex >= 0 && accountIndex < static_cast<int>(accountDatas.size())
                                   ? &accountDatas[static_cast<size_t>(accountIndex)]
                                   : nullptr;
  const PolicyViewStyle* style = nullptr;
  if (account && account->viewStyleIndex >= 0 && account->viewStyleIndex < static_cast<int>(v->styles.size()))
    style = v->styles[static_cast<size_t>(account->viewStyleIndex)].get();
  PolicyViewOrientation orientation = viewOrientation;
  if (orientationFromScreen)
    orientation = tr::Screen::height() > tr::Screen::width() ? PolicyViewOrientation::Portrait
                                                             : PolicyViewOrientation::Landscape;
  // Init picks the window for this orientation, so it must run before HrefContainer is read below.
  v->Init(orientation, style);
  v->OnUserRetriesLoading = [this] { retry = true; };
  v->OnUserAcceptsPolicy = [this] { AcceptPolicy(); };
  const std::string url = PolicyUrl();
  const tr::Color linkColor = style ? style->hypertextColor : tr::Color(0.f, 0.f, 1.f, 1.f);

  // Named awaitables: gcc 12 destroys a temporary one twice across the suspension.
  const tr::WaitUntil retried{[this] { return retry; }};
  const tr::WaitWhile loading{
      [this, loader] { return !loader->Result.has_value() && docLoadingTimer < LOADING_TIME_OUT; }};
  for (;;) {
    // Tested before a download starts, so a load that succeeds after its time-out is shown on
    // retry rather than fetched again.
    if (loader->Result == true) {
      if (ShowLoaded()) co_return;
      // A document without a header or text: the error window's button shows the stored copy.
      retry = false;
      co_await retried;
      loader->LoadStoredCopy();
      if (ShowLoaded()) co_return;
      // The last click left retry true; without this reset the next wait would end at once.
      retry = false;
      co_await retried;
      continue;
    }
    v->StartLoading();
    loader->Init(url, linkColor, v->HrefContainer());
    // The timer also runs while the error window is up: after 12 seconds there, the wait below
    // would end at once without this reset.
    docLoadingTimer = 0.f;
    co_await loading;
    if (loader->Result == true) continue;
    v->EndLoading({}, {});
    retry = false;
    co_await retried;
  }
}

}  // namespace tenring
