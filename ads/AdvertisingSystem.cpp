/*
 * Turns each advert request into a call of one named method on the app's current activity. The
 * functions all go through CallActivity, which turns a thrown exception into false. ADShowReward
 * passes that result on, so its caller can answer for a view that never started; the other
 * requests drop it.
 */
#include "ads/AdvertisingSystem.h"

#include "ads/AdsNames.h"
#include "platform/bridge/AndroidBridge.h"
#include "platform/core/Log.h"

namespace tenring {

bool AdvertisingSystem::CallActivity(const std::string& method, const std::optional<std::string>& arg) {
  try {
    // The activity is fetched anew for each call and inside the try, so a failed lookup ends the
    // same way as a failed call.
    auto activity =
        tr::bridge::AndroidBridge::StaticObject(AdsNames::PLAYER_CLASS, AdsNames::CURRENT_ACTIVITY);
    // An empty string still counts as an argument; only an absent one selects the call without
    // arguments.
    if (arg)
      activity->Call(method, *arg);
    else
      activity->Call(method);
    return true;
  } catch (...) {
    // As on a phone without the SDK: the game goes on as if the call had been made.
    return false;
  }
}

void AdvertisingSystem::ADShowKaiPing() {
  tr::LogInfo("ADShowKaiPing");
  CallActivity("ADShowKaiPing");
}
void AdvertisingSystem::ADShowBanner() {
  tr::LogInfo("ADShowBanner");
  CallActivity("ADShowBanner");
}
bool AdvertisingSystem::ADShowReward(const std::string& award) {
  tr::LogInfo("ADShowReward:" + award);
  // True means the call went through, not that the view was completed.
  return CallActivity("ADShowReward", award);
}
void AdvertisingSystem::ADShowNative() {
  tr::LogInfo("ADShowNative");
  CallActivity("ADShowNative");
}
void AdvertisingSystem::ADShowNative_IntervalTime() {
  tr::LogInfo("ADShowNative_IntervalTime");
  CallActivity("ADShowNative_IntervalTime");
}
void AdvertisingSystem::ADShowNative_IntervalNumber() {
  tr::LogInfo("ADShowNative_IntervalNumber");
  CallActivity("ADShowNative_IntervalNumber");
}
void AdvertisingSystem::ADShowChaPing() {
  tr::LogInfo("ADShowChaPing");
  CallActivity("ADShowChaPing");
}
void AdvertisingSystem::ADShowQuit() {
  CallActivity("ADShowQuit");
}
void AdvertisingSystem::ADShowMoreExciting() {
  tr::LogInfo("ADShowMoreExciting");
  // The activity's method has no ADShow prefix, unlike the logged name.
  CallActivity("MoreExciting");
}
void AdvertisingSystem::ADShowMobileType() {
  tr::LogInfo("ADShowMobileType");
  CallActivity("ADShowMobileType");
}
void AdvertisingSystem::YinSiZhengCe() {
  tr::LogInfo("YinSiZhengCe");
  CallActivity("YinSiZhengCe");
}

}  // namespace tenring
