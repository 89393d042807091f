#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace tr {

class AudioClip;
class AudioDevice;

// Plays one clip at a time. Non-positional by default; `spatial` places it at its object.
// A source that is disabled, deactivated or destroyed stops. Without an AudioDevice (or on the
// silent one) it keeps the same state by the clip's length and the real frame clock.
//
// Authored fields: "clip" (resource path, loaded when the component is created), "playOnAwake",
// "loop", "pitch", "volume", "mute", "spatial".
class AudioSource : public Component {
 public:
  static constexpr float MIN_PITCH = 0.01f;  // OpenAL plays no reverse or frozen pitch
  static constexpr float MAX_PITCH = 10.f;

  AudioSource() = default;
  ~AudioSource() override;

  void Fields(FieldVisitor& f) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Starts the clip from its beginning; a source already playing (or paused) starts over.
  // Does nothing without a clip or while the source is not active and enabled.
  void Play();
  void Stop();     // back to the beginning
  void Pause();    // keeps the position; only a playing source pauses
  void UnPause();  // goes on from a Pause; a stopped source stays stopped
  // False once a non-looping clip has reached its end; stays true while the application's
  // pause holds the source (it goes on when the application returns).
  bool isPlaying() const;
  float time() const;           // seconds into the clip, 0 when stopped
  void SetTime(float seconds);  // clamped into the clip; ignored while stopped

  const std::shared_ptr<AudioClip>& clip() const { return clipPtr; }
  void SetClip(std::shared_ptr<AudioClip> clip);  // stops the source
  bool loop() const { return loopFlag; }
  void SetLoop(bool loop);
  float pitch() const { return pitchValue; }
  void SetPitch(float pitch);  // playback speed: 2 ends in half the time; clamped to [MIN, MAX]
  float volume() const { return volumeValue; }
  void SetVolume(float volume);  // [0, 1]
  bool mute() const { return muteFlag; }
  void SetMute(bool mute);  // silences without changing what plays
  bool spatial() const { return spatialFlag; }
  void SetSpatial(bool spatial);
  bool playOnAwake = false;  // starts playing each time the source is enabled

  unsigned NativeSource() const { return alSource; }  // the OpenAL source name, 0 when none (tests)

 private:
  friend class AudioDevice;
  enum class State { Stopped, Playing, Paused };

  // Brings the state up to date: a non-looping clip that reached its end has stopped.
  void Refresh() const;
  double ClockTime() const;  // clip seconds by the clock, unwrapped
  void Anchor(double clipSeconds);
  void Sanitise();
  bool EnsureNative();  // an OpenAL source with this clip's buffer, when a device runs
  void ApplyGain() const;
  void ApplyAll() const;
  void ReleaseNative();
  // The device pauses and resumes on the application's behalf.
  void HoldForApp();
  void ResumeForApp();
  void DeviceGone();  // the device shut down: keep going by the clock

  std::string clipPath;
  std::shared_ptr<AudioClip> clipPtr;
  bool loopFlag = false;
  float pitchValue = 1.f;
  float volumeValue = 1.f;
  bool muteFlag = false;
  bool spatialFlag = false;

  mutable State state = State::Stopped;
  bool held = false;              // playing, but the application is paused
  mutable double offset = 0.0;    // clip seconds at `anchor`
  double anchor = 0.0;            // Time::unscaledTime() when offset was taken
  AudioDevice* device = nullptr;  // the device this source is attached to
  unsigned alSource = 0;
  unsigned alBuffer = 0;  // the buffer bound to alSource
  bool onDevice = false;  // this playback runs on alSource (else on the clock alone)
};

}  // namespace tr
