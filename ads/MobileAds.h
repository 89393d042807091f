#pragma once
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace tr {
class Object;
}

// The mobile-ads plug-in as a desktop stands in for it: a banner view that loads the house
// banner (a template) and shows it as a strip at the bottom of the screen, and interstitials
// that load and report closing. Nothing is downloaded.
namespace tenring::mobileads {

inline constexpr const char* SIMULATOR = "SIMULATOR";
// Set for a player who runs without adverts (TENRING_ADS=off): every load finds no fill.
inline bool noFill = false;
// The strip's height in units of the game's 1920x1080 canvases: their controls keep clear of it.
inline constexpr float BANNER_HEIGHT = 100.f;

struct AdRequest {
  std::vector<std::string> testDevices;  // in the order registered; the simulator marker among them
  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& AddTestDevice(std::string device) {
    request.testDevices.push_back(std::move(device));
    return *this;
  }
  AdRequest Build() const { return request; }

 private:
  AdRequest request;
};

enum class AdSize { SmartBanner };  // the full width, the plug-in's height
enum class AdPosition { Bottom };

class BannerView {
 public:
  static inline std::string HOUSE_BANNER = "templates/ads/house_banner.json";

  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  tr::Event<> OnAdLoaded;
  tr::Event<const std::string&> OnAdFailedToLoad;

  void LoadAd(const AdRequest& request);
  void Hide();
  void Show();
  void Destroy();

  const std::string& adUnitId() const { return unitId; }
  const AdRequest& lastRequest() const { return request; }
  int loads() const { return loadCount; }
  tr::Object* strip() const;

 private:
  std::string unitId;
  AdRequest request;
  int loadCount = 0;
  bool hidden = false;
  tr::Ref<tr::Object> stripObject;
};

class InterstitialAd {
 public:
  static inline std::string HOUSE_INTERSTITIAL = "templates/ads/house_interstitial.json";

  explicit InterstitialAd(std::string adUnitId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  tr::Event<> OnAdLoaded;
  tr::Event<> OnAdClosed;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded; }
  // Shows the house interstitial; its close button (or Close) raises OnAdClosed.
  void Show();
  void Close();

  const std::string& adUnitId() const { return unitId; }
  const AdRequest& lastRequest() const { return request; }
  tr::Object* card() const;

 private:
  std::string unitId;
  AdRequest request;
  bool loaded = false;
  tr::Ref<tr::Object> cardObject;
  tr::Event<>::ScopedConnection closeClick;  // ends with this interstitial
};

}  // namespace tenring::mobileads
