/*
 * Serves adverts from local templates: a banner places a strip when loaded, an interstitial places
 * a card when shown. Events are raised inside the call that causes them, so handlers must be
 * connected beforehand. Each view destroys its placed object when it is itself destroyed.
 */
#include "ads/MobileAds.h"

#include "platform/core/Engine.h"
#include "platform/res/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace tenring::mobileads {

namespace {
// Above the game's canvases, below the publisher's full-screen cards.
constexpr int STRIP_SORTING_ORDER = 20000;

tr::Object* Place(const std::string& path) {
  tr::Object* o = tr::Templates::Instantiate(path);
  if (!o) return nullptr;
  tr::KeepAcrossLoads(o);
  if (auto* canvas = o->GetComponent<tr::ui::Canvas>()) canvas->SetSortingOrder(STRIP_SORTING_ORDER);
  return o;
}
}  // namespace

// Size and position are accepted but not kept.
BannerView::BannerView(std::string adUnitId, AdSize, AdPosition) : unitId(std::move(adUnitId)) {}

BannerView::~BannerView() {
  Destroy();
}

tr::Object* BannerView::strip() const {
  return stripObject.Get();
}

void BannerView::LoadAd(const AdRequest& r) {
  request = r;
  ++loadCount;
  if (noFill) {
    OnAdFailedToLoad.Invoke("No fill: adverts are off");
    return;
  }
  // The strip is placed once and reused, so a repeated load only raises the count and the event.
  // If the strip has been destroyed, a new one is placed.
  if (!stripObject) {
    tr::Object* o = Place(HOUSE_BANNER);
    if (!o) {
      OnAdFailedToLoad.Invoke("No fill: the house banner " + HOUSE_BANNER + " is missing");
      return;
    }
    stripObject = o->Self();
    // Hide may come before the first load; the strip then starts inactive.
    o->SetActive(!hidden);
  }
  OnAdLoaded.Invoke();
}

void BannerView::Hide() {
  hidden = true;
  if (tr::Object* o = strip()) o->SetActive(false);
}

void BannerView::Show() {
  hidden = false;
  if (tr::Object* o = strip()) o->SetActive(true);
}

void BannerView::Destroy() {
  // A view can outlive the engine at shutdown, when there is nothing left to destroy the strip
  // with.
  if (tr::Engine::Exists())
    if (tr::Object* o = strip()) tr::Destroy(o);
  stripObject = {};
}

InterstitialAd::InterstitialAd(std::string adUnitId) : unitId(std::move(adUnitId)) {}

InterstitialAd::~InterstitialAd() {
  if (tr::Engine::Exists())
    if (tr::Object* o = card()) tr::Destroy(o);
}

tr::Object* InterstitialAd::card() const {
  return cardObject.Get();
}

void InterstitialAd::LoadAd(const AdRequest& r) {
  request = r;
  if (noFill) return;
  loaded = true;
  OnAdLoaded.Invoke();
}

void InterstitialAd::Show() {
  // Does nothing before a load or while a card is already up.
  if (!loaded || card()) return;
  tr::Object* o = Place(HOUSE_INTERSTITIAL);
  if (!o) return;
  cardObject = o->Self();
  if (tr::Transform* close = o->transform().Find("Close"))
    if (auto* button = close->object().GetComponent<tr::ui::Button>())
      closeClick = button->onClick.Connect([this] { Close(); });
}

void InterstitialAd::Close() {
  if (tr::Object* o = card()) tr::Destroy(o);
  cardObject = {};
  loaded = false;
  // Raised last, once the state is settled, because a handler may hand this object to another
  // owner, as AdmobController does.
  OnAdClosed.Invoke();
}

}  // namespace tenring::mobileads
