#pragma once
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/SubscriptionBag.h"

namespace tenring {

// The four user settings, process-wide. They load themselves from the store on first use and
// write every change back; turning the camera on turns the light off and the other way round.
class VPreferences {
 public:
  // The store keys of the four settings.
  static constexpr const char* SOUND_KEY = "SoundEnabled";
  static constexpr const char* VIBRATION_KEY = "VibrationEnabled";
  static constexpr const char* CAMERA_KEY = "CameraEnabled";
  static constexpr const char* LIGHT_KEY = "LightEnabled";

  static tr::rx::ReactiveValue<bool>& soundEnabled();
  static tr::rx::ReactiveValue<bool>& vibrationEnabled();
  static tr::rx::ReactiveValue<bool>& cameraEnabled();
  static tr::rx::ReactiveValue<bool>& lightEnabled();

  // Forgets the values so that the next use loads them again (tests start from a fresh store).
  static void Reset();
};

}  // namespace tenring
