/*
 * Requests a banner and an interstitial through the mobileads classes and counts ad events against
 * a table of rules. OnStart launches the Start routine, which claims the single instance, waits a
 * frame, builds rulesIndex and showCount, and lets Init make the first requests. ShowEvent relies
 * on those maps, so an event that comes earlier is logged as having no rule. When an interstitial
 * closes, HandleAdClosed requests the next one.
 */
#include "ads/AdmobController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tenring {

namespace {
// The enum value indexes the names array, so the names must keep the enum's order.
std::string Quoted(AdmobController::AdsEvent e) {
  return std::string("\"") + tr::EnumNames<AdmobController::AdsEvent>::names[static_cast<size_t>(e)] + "\"";
}
}  // namespace

AdmobController* AdmobController::Instance() {
  return instance.Get();
}

void AdmobController::Fields(tr::FieldVisitor& f) {
  f("isEnabled", isEnabled);
  f("isManualBannerSchedule", isManualBannerSchedule);
  f("bannerIdAndroid", bannerIdAndroid);
  f("interIdAndroid", interIdAndroid);
  f("bannerIdIos", bannerIdIos);
  f("interIdIos", interIdIos);
  f("rules", rules);
}

void AdmobController::OnStart() {
  StartRoutine(Start());
}

void AdmobController::OnDestroy() {
  // The connection is released while the interstitial that holds its event still exists.
  closedHandler = {};
  bannerView.reset();
  interstitial.reset();
  retired.reset();
}

tr::Routine AdmobController::Start() {
  if (AdmobController* other = Instance(); other && other != this) {
    tr::Destroy(&object());
    co_return;
  }
  // Claimed before the wait, so another copy starting in the same frame already finds it and
  // removes itself.
  instance = SelfAs<AdmobController>();
  tr::KeepAcrossLoads(&object());
  co_await tr::NextFrame{};
  rulesIndex.clear();
  showCount.clear();
  for (size_t i = 0; i < rules.size(); ++i) {
    // emplace keeps the first entry: if two rules name the same event, the earlier one is used.
    rulesIndex.emplace(rules[i].adsEvent, i);
    showCount[i] = 0;
  }
  bannerId = bannerIdAndroid;
  interId = interIdAndroid;
  Init(true);
}

// Only the first call with need set makes requests. Any other call, a repeated Init(true)
// included, switches adverts off and hides the banner.
void AdmobController::Init(bool need) {
  if (need && !inited) {
    inited = true;
    RequestInterstitial();
    RequestBanner(BANNER_PERIOD_MS);
    return;
  }
  isEnabled = false;
  if (bannerView) bannerView->Hide();
}

void AdmobController::RemoveAds() {
  isEnabled = false;
  if (bannerView) bannerView->Hide();
}

void AdmobController::RequestBanner(int msPeriod) {
  if (!isEnabled) {
    tr::LogInfo("ADS: Banner NOT REQUIRED (ads disabled).");
    return;
  }
  bannerView = std::make_unique<mobileads::BannerView>(bannerId, mobileads::AdSize::SmartBanner,
                                                       mobileads::AdPosition::Bottom);
  // Handlers are connected before loading because BannerView::LoadAd raises its events inside the
  // call.
  bannerView->OnAdLoaded.Connect([] { tr::LogInfo("ADS: Banner LoadAd SUCCESS."); });
  bannerView->OnAdFailedToLoad.Connect(
      [](const std::string& message) { tr::LogInfo("ADS: Banner LoadAd FAILED. " + message); });
  if (isManualBannerSchedule)
    StartRoutine(ScheduleBannerAds(msPeriod));
  else
    bannerView->LoadAd(GetAdRequest());
}

tr::Routine AdmobController::ScheduleBannerAds(int msPeriod) {
  for (;;) {
    if (bannerView) bannerView->LoadAd(GetAdRequest());
    // BANNER_PERIOD_MS of 60000 gives 60 seconds between loads. The loop has no exit of its own.
    co_await tr::WaitSeconds{static_cast<float>(msPeriod) / 1000.f};
  }
}

void AdmobController::RequestInterstitial() {
  if (!isEnabled) return;
  // Released first, since the assignment below destroys the interstitial it is connected to.
  closedHandler = {};
  interstitial = std::make_unique<mobileads::InterstitialAd>(interId);
  interstitial->LoadAd(GetAdRequest());
  closedHandler = interstitial->OnAdClosed.Connect([this] { HandleAdClosed(); });
}

void AdmobController::HandleAdClosed() {
  if (!isEnabled) return;
  closedHandler = {};
  // The closed interstitial is still raising this event: it is kept until the next one closes.
  retired = std::move(interstitial);
  // The move left interstitial null, so the assignment inside destroys nothing that is still
  // running its Close.
  RequestInterstitial();
}

mobileads::AdRequest AdmobController::GetAdRequest() const {
  mobileads::AdRequest::Builder builder;
  builder.AddTestDevice(mobileads::SIMULATOR);
  for (const char* device : TEST_DEVICES) builder.AddTestDevice(device);
  return builder.Build();
}

void AdmobController::ShowEvent(AdsEvent adsEvent) {
  // The console's output is UTF-8 already: our log writes bytes as they are.
  auto found = rulesIndex.find(adsEvent);
  if (found == rulesIndex.end()) {
    tr::LogError("ADS: " + Quoted(adsEvent) + ": Rule is not defined!");
    return;
  }
  const Rule& rule = rules[found->second];
  // Calls are counted even while adverts are off, as isEnabled is tested only in Show. With skip 2
  // and rate 3, calls 1 and 2 are skipped, and call 5 is the first one due: n is 5 - 2 = 3, and 3
  // % 3 is 0. Call 8 is next.
  const int count = ++showCount[found->second];
  const int n = count - rule.skip;
  tr::LogInfo("ADS: " + Quoted(adsEvent) + ": Counter = " + std::to_string(n) +
              ", Rate = " + std::to_string(rule.rate) + ".");
  if (n <= 0) {
    tr::LogInfo("ADS: " + Quoted(adsEvent) + ": " + std::to_string(count) + " call is skipped (first " +
                std::to_string(rule.skip) + " calls are skipped).");
    return;
  }
  // Rate 0 is tested first because a remainder by zero is undefined. With rate -1 the remainder is
  // 0 for each n, so each counted call is due.
  if (rule.rate == 0 || n % rule.rate != 0) return;
  tr::LogInfo("ADS: " + Quoted(adsEvent) + ": Counter is multiple of " + std::to_string(rule.rate) +
              ", so ADS is meant to be shown.");
  Show(rule.delay);
}

void AdmobController::Show(float time) {
  if (!isEnabled) {
    tr::LogInfo("ADS: Disabled.");
    return;
  }
  if (time > 0) StartRoutine(WaitAndShowAd(time));
}

tr::Routine AdmobController::WaitAndShowAd(float waitTime) {
  co_await tr::WaitSeconds{waitTime};
  ShowNow();
}

}  // namespace tenring
