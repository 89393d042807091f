/*
 * Keeps four on/off settings in one lazily built object and ties each to its store key. The first
 * getter call builds it; after that a change to a returned value is written to the store, and
 * camera and light also switch each other off. References taken from the getters are valid only
 * until Reset.
 */
#include "progress/VPreferences.h"

#include <memory>

#include "progress/PrefsUtility.h"

namespace tenring {
namespace {
struct Settings {
  tr::rx::ReactiveValue<bool> sound{true};
  tr::rx::ReactiveValue<bool> vibration{true};
  tr::rx::ReactiveValue<bool> camera{false};
  tr::rx::ReactiveValue<bool> light{true};
  // Declared last, so destroyed first: the subscriptions end before the values they listen to.
  tr::rx::SubscriptionBag pipelines;
};

std::unique_ptr<Settings>& Holder() {
  static std::unique_ptr<Settings> settings;
  return settings;
}

// Loads the value before listening, so that the load itself is not a change; the listener then
// writes the loaded value back at once and every later change.
void Attach(Settings& s, tr::rx::ReactiveValue<bool>& value, const char* key, int absent,
            void (*afterWrite)(Settings&)) {
  // A stored 1 or more reads as on, zero and negatives as off.
  value = PrefsUtility::Get<int>(key, absent) > 0;
  Settings* owner = &s;
  value
      .Subscribe([owner, key, afterWrite](bool on) {
        PrefsUtility::Set<int>(key, on ? 1 : 0);
        if (afterWrite) afterWrite(*owner);
      })
      .AddTo(s.pipelines);
}

Settings& Get() {
  auto& holder = Holder();
  if (!holder) {
    holder = std::make_unique<Settings>();
    Settings& s = *holder;
    Attach(s, s.sound, VPreferences::SOUND_KEY, 1, nullptr);
    Attach(s, s.vibration, VPreferences::VIBRATION_KEY, 1, nullptr);
    // Camera on makes light false; camera off leaves light as it was.
    Attach(s, s.camera, VPreferences::CAMERA_KEY, 0,
           [](Settings& x) { x.light = x.light.Value() && !x.camera.Value(); });
    // Attached after camera, so light wins if the store has both on: camera first turns light off,
    // then light loads as on and its listener turns camera off.
    Attach(s, s.light, VPreferences::LIGHT_KEY, 1,
           [](Settings& x) { x.camera = x.camera.Value() && !x.light.Value(); });
  }
  return *holder;
}
}  // namespace

tr::rx::ReactiveValue<bool>& VPreferences::soundEnabled() {
  return Get().sound;
}
tr::rx::ReactiveValue<bool>& VPreferences::vibrationEnabled() {
  return Get().vibration;
}
tr::rx::ReactiveValue<bool>& VPreferences::cameraEnabled() {
  return Get().camera;
}
tr::rx::ReactiveValue<bool>& VPreferences::lightEnabled() {
  return Get().light;
}
void VPreferences::Reset() {
  Holder().reset();
}

}  // namespace tenring
