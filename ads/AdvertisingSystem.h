#pragma once
#include <optional>
#include <string>

namespace tenring {

// The publisher SDK's calls: each logs its line and calls one method by name on the app's
// current activity. Every failure (no activity, no such method, no Java side) is swallowed, so
// the game carries on as if the call had been made.
class AdvertisingSystem {
 public:
  static void ADShowKaiPing();
  static void ADShowBanner();
  // Whether the activity took the call: a view that never started gets no answer from it.
  static bool ADShowReward(const std::string& award);
  static void ADShowNative();
  static void ADShowNative_IntervalTime();
  static void ADShowNative_IntervalNumber();
  static void ADShowChaPing();
  static void ADShowQuit();
  static void ADShowMoreExciting();
  static void ADShowMobileType();
  static void YinSiZhengCe();

  // A method of the activity, with no argument or one string; failures swallowed (false).
  static bool CallActivity(const std::string& method, const std::optional<std::string>& arg = std::nullopt);
};

}  // namespace tenring
