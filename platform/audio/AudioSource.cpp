/*
 * Plays a clip through an OpenAL source when one can be had, and otherwise works out the same
 * states from the clock. Play chooses between the two and records the choice in onDevice, which
 * the position and end checks follow. On the clock, the position is an offset in clip seconds plus
 * the real time since the anchor, scaled by pitch. Changes to loop, pitch or pause state therefore
 * take a new anchor first. An application pause is kept apart from the game's own in the held
 * flag.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace tr {
namespace {
// Sounds run on real time: a slowed or stopped game clock does not stretch them.
double Now() {
  return Time::unscaledTime();
}
}  // namespace

AudioSource::~AudioSource() {
  // Needs the device pointer to delete the OpenAL source, so it comes before detaching. After
  // OnDestroy both steps find nothing left to do.
  ReleaseNative();
  if (device) device->Detach(this);
}

void AudioSource::Fields(FieldVisitor& f) {
  f("clip", clipPath);
  f("playOnAwake", playOnAwake);
  f("loop", loopFlag);
  f("pitch", pitchValue);
  f("volume", volumeValue);
  f("mute", muteFlag);
  f("spatial", spatialFlag);
}

void AudioSource::Sanitise() {
  // The finite test comes first because clamp would let NaN through. A pitch of 0 becomes 0.01,
  // while an infinite one becomes 1 rather than 10.
  pitchValue = std::isfinite(pitchValue) ? std::clamp(pitchValue, MIN_PITCH, MAX_PITCH) : 1.f;
  volumeValue = std::isfinite(volumeValue) ? std::clamp(volumeValue, 0.f, 1.f) : 1.f;
}

void AudioSource::OnCreate() {
  Sanitise();
  // A clip already set in code is kept; the authored path is loaded only when there is none.
  if (!clipPtr && !clipPath.empty()) clipPtr = AudioClip::Load(clipPath);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
  ReleaseNative();
  if (device) device->Detach(this);
  device = nullptr;
}

// ---- transport ----

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    LogWarning("cannot play a disabled audio source on \"" + object().name() + "\"");
    return;
  }
  if (!clipPtr || clipPtr->sampleFrames() == 0) {
    Stop();  // a missing clip plays nothing, and says so once when it is loaded
    return;
  }
  if (auto* d = AudioDevice::Instance(); d != device) {
    if (device) device->Detach(this);
    // Must run while device still points at the old device, since ReleaseNative checks it before
    // deleting the source.
    ReleaseNative();
    device = d;
    if (device) device->Attach(this);
  }
  state = State::Playing;
  held = device && device->Paused();
  Anchor(0.0);
  // On failure the playback goes on by the clock from the anchor just taken.
  onDevice = EnsureNative();
  if (onDevice) {
    alSourceRewind(alSource);  // a paused source would otherwise resume where it was
    if (!held) alSourcePlay(alSource);
  }
}

void AudioSource::Stop() {
  state = State::Stopped;
  held = false;
  offset = 0.0;
  if (alSource) alSourceStop(alSource);
  onDevice = false;
}

void AudioSource::Pause() {
  Refresh();
  if (state != State::Playing) return;
  // Taken before the state changes: once paused, ClockTime returns the bare offset and the time
  // played since the last anchor would be lost.
  Anchor(time());
  state = State::Paused;
  // A held source was already paused by HoldForApp, or was never started.
  if (onDevice && !held) alSourcePause(alSource);
  held = false;
}

void AudioSource::UnPause() {
  if (state != State::Paused) return;
  state = State::Playing;
  // Only the anchor moves, so the time spent paused is not counted.
  anchor = Now();
  // During an application pause the source stays silent here, and ResumeForApp starts it later.
  held = device && device->Paused();
  if (onDevice && !held) alSourcePlay(alSource);
}

void AudioSource::HoldForApp() {
  Refresh();
  // A source the game paused is not marked held, so ResumeForApp leaves it paused.
  if (state != State::Playing || held) return;
  Anchor(time());
  held = true;
  if (onDevice) alSourcePause(alSource);
}

void AudioSource::ResumeForApp() {
  if (!held) return;
  held = false;
  anchor = Now();  // the clock stood still while held
  if (onDevice) alSourcePlay(alSource);
}

// ---- state ----

double AudioSource::ClockTime() const {
  if (state != State::Playing || held) return offset;
  // With an offset of 1, a pitch of 2 and half a second since the anchor, this gives 2 clip
  // seconds.
  return offset + (Now() - anchor) * static_cast<double>(pitchValue);
}

void AudioSource::Anchor(double clipSeconds) {
  offset = clipSeconds;
  anchor = Now();
}

void AudioSource::Refresh() const {
  // Held sources are skipped because one started during an application pause is still AL_INITIAL,
  // which would read as ended below.
  if (state != State::Playing || held) return;
  if (onDevice) {
    ALint alState = AL_STOPPED;
    alGetSourcei(alSource, AL_SOURCE_STATE, &alState);
    if (alState != AL_STOPPED && alState != AL_INITIAL) return;
  } else if (loopFlag || ClockTime() < clipPtr->length()) {
    return;
  }
  state = State::Stopped;
  offset = 0.0;
}

bool AudioSource::isPlaying() const {
  Refresh();
  return state == State::Playing;
}

float AudioSource::time() const {
  Refresh();
  if (state == State::Stopped) return 0.f;
  if (onDevice) {
    ALfloat seconds = 0.f;
    alGetSourcef(alSource, AL_SEC_OFFSET, &seconds);
    return seconds;
  }
  const double length = clipPtr->length();
  const double t = ClockTime();
  // For a 3-second clip at an unwrapped 7 seconds, a looping source reads 1 and a non-looping one
  // is capped at 3. Play turns away clips with no frames, so the length is not zero.
  return static_cast<float>(loopFlag ? std::fmod(t, length) : std::min(t, length));
}

void AudioSource::SetTime(float seconds) {
  if (state == State::Stopped || !clipPtr) return;  // Play always starts at the beginning
  const float length = clipPtr->length();
  // The upper bound is the float just below the length, because on the clock a non-looping source
  // that reaches the full length counts as ended.
  seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.f, std::nextafter(length, 0.f)) : 0.f;
  Anchor(seconds);
  if (onDevice) alSourcef(alSource, AL_SEC_OFFSET, seconds);
}

// ---- properties ----

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  Stop();
  // OpenAL will not delete a buffer that a source still uses, so it is unbound before the old clip
  // is let go and perhaps destroyed.
  if (alSource && alBuffer) alSourcei(alSource, AL_BUFFER, 0);
  alBuffer = 0;
  clipPath = clip ? clip->name() : std::string();
  clipPtr = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loopFlag) return;
  // Keep the position where it is heard: a wrapped looping clip must not jump to its end.
  if (state == State::Playing && !onDevice) Anchor(time());
  // Changed after anchoring because time() wraps by the old flag: 7 seconds into a looping
  // 3-second clip is anchored as 1.
  loopFlag = loop;
  if (alSource) alSourcei(alSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetPitch(float pitch) {
  pitch = std::isfinite(pitch) ? std::clamp(pitch, MIN_PITCH, MAX_PITCH) : 1.f;
  if (pitch == pitchValue) return;
  // ClockTime applies one pitch to the whole span since the anchor. Without a new anchor, 2
  // seconds played at pitch 1 would jump to 4 on a change to pitch 2.
  if (state == State::Playing && !onDevice) Anchor(time());
  pitchValue = pitch;
  if (alSource) alSourcef(alSource, AL_PITCH, pitch);
}

void AudioSource::SetVolume(float volume) {
  // A non-finite value keeps the current volume, unlike in Sanitise, where it gives 1.
  volumeValue = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : volumeValue;
  ApplyGain();
}

void AudioSource::SetMute(bool mute) {
  if (mute == muteFlag) return;
  muteFlag = mute;
  ApplyGain();
}

void AudioSource::SetSpatial(bool spatial) {
  if (spatial == spatialFlag) return;
  spatialFlag = spatial;
  ApplyAll();
}

// ---- the OpenAL side ----

bool AudioSource::EnsureNative() {
  if (!device || device->IsSilent()) return false;
  if (!alSource) {
    alSource = device->NewSource();
    if (!alSource) return false;
    // A new OpenAL source has default settings, so values set before it existed are sent now.
    ApplyAll();
  }
  const unsigned buffer = device->BufferOf(*clipPtr);
  if (!buffer) return false;
  if (buffer != alBuffer) {
    // OpenAL refuses a new buffer on a playing or paused source, so it is stopped first.
    alSourceStop(alSource);
    alSourcei(alSource, AL_BUFFER, static_cast<ALint>(buffer));
    alBuffer = buffer;
  }
  return true;
}

void AudioSource::ApplyGain() const {
  if (alSource) alSourcef(alSource, AL_GAIN, muteFlag ? 0.f : volumeValue);
}

void AudioSource::ApplyAll() const {
  if (!alSource) return;
  ApplyGain();
  alSourcef(alSource, AL_PITCH, pitchValue);
  alSourcei(alSource, AL_LOOPING, loopFlag ? AL_TRUE : AL_FALSE);
  // A non-positional source sits on the listener, so it is heard the same wherever that is.
  alSourcei(alSource, AL_SOURCE_RELATIVE, spatialFlag ? AL_FALSE : AL_TRUE);
  if (!spatialFlag) alSource3f(alSource, AL_POSITION, 0.f, 0.f, 0.f);
}

void AudioSource::ReleaseNative() {
  if (alSource && device && !device->IsSilent()) {
    alSourceStop(alSource);
    alSourcei(alSource, AL_BUFFER, 0);
    alDeleteSources(1, &alSource);
  }
  alSource = 0;
  alBuffer = 0;
  onDevice = false;
}

void AudioSource::DeviceGone() {
  // Keep going by the clock from where the device was.
  if (onDevice && state != State::Stopped) Anchor(time());
  // Comes after the position is read, since that may query the OpenAL source. The device clears
  // its own list, so there is no Detach here to disturb its loop.
  ReleaseNative();
  device = nullptr;
}

}  // namespace tr
