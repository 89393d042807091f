#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/AndroidBridge.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace tr::bridge {

struct PublisherConfig {
  // How rewarded views end: watched to the end of the countdown, at once with success, at once
  // with a failure, or refused (as for a player who runs without adverts: no card is shown).
  enum class Rewards { Watch, Instant, Fail, Off };

  std::string platformName;  // the activity's "platformName"; empty: the field is missing
  Rewards rewards = Rewards::Watch;
  float rewardSeconds = 5.f;           // the rewarded card's countdown, real time
  float interstitialCloseAfter = 2.f;  // the interstitial's close button waits this long
  float splashSeconds = 3.f;
  // The object and method a rewarded view answers, as the app's Java side is built to.
  std::string answerObject = "AdEmpty";
  std::string answerMethod = "ReceiveRewardFromAndroid";
  // Where the game finds the activity, and the class that carries "platformName".
  std::string playerClass = "com.tenring.player.TenringPlayer";
  std::string activityField = "currentActivity";
  std::string activityClass = "com.tenring.game.MainActivity";
  std::string policyTextPath = "data/PolicyTextCache.json";  // what the privacy page shows

  // "instant", "fail", "off" (and "" or "watch" for the default); false for anything else.
  static bool ParseRewards(std::string_view text, Rewards& out);
  // "MI", "VIVO", "OPPO"; false for anything else.
  static bool ValidPlatformName(std::string_view text);
};

// The publisher's SDK as a desktop stands in for it: every method the game calls on the activity
// is answered, and what a phone would show is drawn as a card over everything else (templates
// under templates/ads/). Each rewarded view gets exactly one answer, on a later frame, so a game
// that paused for it is always woken. Nothing is downloaded. While it lives it is the current
// bridge and takes part in the frame (countdowns run on real time).
class DesktopPublisher : public AndroidBridge, public EngineSystem {
 public:
  enum class Card { Reward, Interstitial, Native, Splash, Banner, Privacy, COUNT };
  static constexpr std::array<const char*, static_cast<size_t>(Card::COUNT)> CARD_TEMPLATES{
      "templates/ads/card_reward.json", "templates/ads/card_interstitial.json",
      "templates/ads/card_native.json", "templates/ads/card_splash.json",
      "templates/ads/card_banner.json", "templates/ads/card_privacy.json"};
  // Names inside a card template.
  static constexpr const char* CARD_CLOSE = "Close";
  static constexpr const char* CARD_COUNTDOWN = "Countdown";
  static constexpr const char* CARD_BODY = "Body";
  // A countdown label's text is its pattern until the first count is written: SECONDS_MARK stands
  // for the seconds left, so the card's template (and a translation put into it) words it.
  static constexpr const char* SECONDS_MARK = "{0}";
  // Canvases of the cards draw above every canvas of the game.
  static constexpr int CARD_SORTING_ORDER = 30000;

  explicit DesktopPublisher(PublisherConfig config = {});
  ~DesktopPublisher() override;
  DesktopPublisher(const DesktopPublisher&) = delete;
  DesktopPublisher& operator=(const DesktopPublisher&) = delete;

  std::string GetStaticString(const std::string& className, const std::string& field) override;
  std::shared_ptr<JavaObject> GetStaticObject(const std::string& className,
                                              const std::string& field) override;

  PublisherConfig& config() { return cfg; }
  // The open card of a kind, or nullptr.
  Object* CardObject(Card card) const;
  bool IsShown(Card card) const { return CardObject(card) != nullptr; }
  // Every method the activity was asked for, with ":" and the argument when there was one.
  const std::vector<std::string>& calls() const { return callLog; }
  // Closes a card as the player's close button does (a rewarded view ends with a failure).
  void CloseCard(Card card);

  void DispatchInput() override;

  // A page's text without its markup: paragraphs and breaks as new lines, list items as bullets,
  // the common character references decoded, head, style and script left out.
  static std::string PlainText(std::string_view html);

 private:
  class Activity;
  friend class Activity;
  void Invoke(const std::string& method, const std::optional<std::string>& arg);
  Object* Open(Card card);
  void Close(Card card);
  void ShowReward();
  void Answer(const std::string& text);
  void SetText(Card card, const char* child, const std::string& text);
  void SetCountdown(Card card, const char* fallback, int seconds);

  PublisherConfig cfg;
  std::shared_ptr<Activity> activity;
  std::array<Ref<Object>, static_cast<size_t>(Card::COUNT)> cards;
  std::array<Event<>::ScopedConnection, static_cast<size_t>(Card::COUNT)> closeClicks;  // end with us
  std::array<double, static_cast<size_t>(Card::COUNT)> shownFor{};                      // real seconds open
  std::array<std::string, static_cast<size_t>(Card::COUNT)> countdownPattern;           // last pattern seen
  bool rewardPending = false;  // a rewarded view waits for its answer
  std::vector<std::string> callLog;
};

}  // namespace tr::bridge
