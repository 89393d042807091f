#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace tr {

class AudioClip;
class AudioSource;

struct AudioDeviceConfig {
  bool silent = false;  // headless runs: no device, sources keep time by the clock alone
};

// The sound output of the engine, one per engine: the default OpenAL device, or a silent backend
// when none can be opened (or none is wanted). Sources behave the same on both: they play, end,
// loop and pause by the clip's length and the real frame clock (Time::unscaledTime), so game code
// and tests never ask which one runs. Create it after the engine; it registers itself as a system.
class AudioDevice : public EngineSystem {
 public:
  explicit AudioDevice(AudioDeviceConfig config = {});
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  static AudioDevice* Instance();  // nullptr when none runs

  bool IsSilent() const { return !native; }
  const std::string& DeviceName() const { return deviceName; }  // "" when silent

  // Where positional sources are heard from (world space).
  void SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up);

  // The application lost or regained focus: playing sources hold still and go on afterwards.
  // A source the game paused itself stays paused.
  void OnPause(bool paused) override;
  bool Paused() const { return appPaused; }
  void Render() override;  // moves positional sources to their objects
  // Closes the device; the sources left fall back to the clock. The engine calls it on shutdown.
  void Shutdown() override;

 private:
  friend class AudioClip;
  friend class AudioSource;

  void Attach(AudioSource* source);
  void Detach(AudioSource* source);
  // The OpenAL buffer of clip on this device (uploaded on first use); 0 when silent or on failure.
  unsigned BufferOf(AudioClip& clip);
  void ForgetClip(AudioClip& clip);
  // An OpenAL source name, or 0 (silent, or the device ran out of voices: logged once).
  unsigned NewSource();

  struct Native;                   // the OpenAL device and context, kept out of this header
  std::unique_ptr<Native> native;  // null on the silent backend
  std::string deviceName;
  bool appPaused = false;
  bool outOfVoicesLogged = false;
  std::vector<AudioSource*> sources;  // every source that played on this device
  std::vector<AudioClip*> clips;      // every clip with a buffer on this device
};

}  // namespace tr
