/*
 * Opens the default OpenAL device and lends its voices and sample buffers to sources and clips. A
 * null native pointer means silence, and the OpenAL calls here depend on it being set. Sources
 * attach when they first play, and a clip is uploaded once and then shared by its sources. Both
 * lists hold plain pointers, so a source must detach and a clip must be forgotten before it dies.
 * Shutdown cuts these ties while the context still exists.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cassert>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/DriverLog.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace tr {
namespace {
AudioDevice* instance = nullptr;

// Our world is left-handed (+Z forward); OpenAL's is right-handed (-Z forward).
glm::vec3 ToAl(glm::vec3 v) {
  // Negating z suits directions as well as points: forward (0, 0, 1) becomes (0, 0, -1).
  return {v.x, v.y, -v.z};
}
}  // namespace

struct AudioDevice::Native {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
};

AudioDevice::AudioDevice(AudioDeviceConfig config) {
  assert(!instance && "only one AudioDevice at a time");
  // Set before the device is tried, so a silent device is also found by Instance() and still
  // passes application pauses on to its sources.
  instance = this;
  if (Engine::Exists()) Engine::Get().AddSystem(this);
  if (config.silent) {
    LogWarning("sound is off: running without an audio device");
    return;
  }
  RouteDriverLogs();
  ALCdevice* dev = nullptr;
  ALCcontext* ctx = nullptr;
  bool current = false;
  {
    // Each call runs only if the one before it succeeded, so a null dev, a null ctx or a false
    // current tells the code below what to release. The capture ends with this block, before those
    // warnings are logged.
    const DriverLogCapture quiet;
    dev = alcOpenDevice(nullptr);
    if (dev) ctx = alcCreateContext(dev, nullptr);
    if (ctx) current = alcMakeContextCurrent(ctx) != ALC_FALSE;
  }
  if (!dev) {
    LogWarning("sound is off: no audio device could be opened (the log file says why)");
    return;
  }
  if (!ctx || !current) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    LogWarning("sound is off: the audio device could not be started (the log file says why)");
    return;
  }
  native = std::make_unique<Native>(Native{dev, ctx});
  if (const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER)) deviceName = name;
}

AudioDevice::~AudioDevice() {
  // A second Shutdown does no harm: the lists are empty and native is null by then.
  Shutdown();
  if (Engine::Exists()) Engine::Get().RemoveSystem(this);
  if (instance == this) instance = nullptr;
}

AudioDevice* AudioDevice::Instance() {
  return instance;
}

void AudioDevice::Shutdown() {
  // Sources first (they hold buffers), then buffers, then the context: OpenAL refuses to delete
  // a buffer still queued on a source, and a context destroyed under live objects leaks them.
  for (auto* s : sources) s->DeviceGone();
  sources.clear();
  if (native) {
    for (auto* c : clips) {
      alDeleteBuffers(1, &c->buffer);
      c->buffer = 0;
      c->uploadedTo = nullptr;
    }
  }
  clips.clear();
  if (native) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(native->context);
    alcCloseDevice(native->device);
    native.reset();
  }
}

void AudioDevice::SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
  if (!native) return;
  const glm::vec3 p = ToAl(position), f = ToAl(forward), u = ToAl(up);
  // OpenAL takes the orientation as six floats, forward first and then up.
  const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::OnPause(bool paused) {
  if (paused == appPaused) return;
  // Play and UnPause read this flag through Paused(), so a source started during the pause is held
  // too and begins when the pause ends.
  appPaused = paused;
  for (auto* s : sources) {
    if (paused)
      s->HoldForApp();
    else
      s->ResumeForApp();
  }
}

void AudioDevice::Render() {
  if (!native) return;
  for (auto* s : sources) {
    // Non-spatial sources keep the listener-relative origin that ApplyAll gave them.
    if (!s->spatialFlag || !s->alSource) continue;
    const glm::vec3 p = ToAl(s->transform().position());
    alSource3f(s->alSource, AL_POSITION, p.x, p.y, p.z);
  }
}

void AudioDevice::Attach(AudioSource* source) {
  if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

void AudioDevice::Detach(AudioSource* source) {
  std::erase(sources, source);
}

unsigned AudioDevice::BufferOf(AudioClip& clip) {
  if (!native) return 0;
  if (clip.uploadedTo == this) return clip.buffer;
  // Clears any earlier error, so the check below reports only on this upload.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const ALenum format = clip.channelCount == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  alBufferData(buffer, format, clip.data.data(),
               static_cast<ALsizei>(clip.data.size() * sizeof(std::int16_t)), clip.rate);
  if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
    if (buffer) alDeleteBuffers(1, &buffer);
    LogWarning("sound clip " + clip.clipName + " could not be handed to the audio device (OpenAL error " +
               std::to_string(error) + "); it plays silently");
    return 0;
  }
  clip.uploadedTo = this;
  clip.buffer = buffer;
  // Listed so that Shutdown can delete the buffer and reset the clip, which may outlive the
  // device.
  clips.push_back(&clip);
  return buffer;
}

void AudioDevice::ForgetClip(AudioClip& clip) {
  if (native && clip.buffer) alDeleteBuffers(1, &clip.buffer);
  clip.buffer = 0;
  clip.uploadedTo = nullptr;
  // The clip's destructor comes through here; a pointer left in the list would dangle at Shutdown.
  std::erase(clips, &clip);
}

unsigned AudioDevice::NewSource() {
  if (!native) return 0;
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    if (!outOfVoicesLogged)
      LogWarning("the audio device has no free voice; further sounds keep time silently");
    outOfVoicesLogged = true;
    // Zero makes EnsureNative fail, and the source then runs on the clock. A later Play asks for a
    // voice again.
    return 0;
  }
  return source;
}

}  // namespace tr
