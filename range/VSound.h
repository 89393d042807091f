#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/rx/ReactiveValue.h"

namespace tenring {

// Every sound of the game, played by clip name. Each clip gets sound objects of its own (an
// object with one audio source and one VSound), kept in a registry and reused: a unique sound
// restarts on its one source, a non-unique one takes an idle source of the clip or a new one.
// Every sound object is muted while the sound setting is off; the setting's owner hands it in
// through BindSoundSetting at start-up (until then sound is on).
class VSound : public tr::Component {
 public:
  static inline const std::string RESOURCES_SOUND_PATH = "sound";
  static inline const std::string TAP_CLIP_NAME = "click";
  // The kind of name, for the scene check at load (tr::RequiredNames): a clip under
  // RESOURCES_SOUND_PATH.
  static constexpr const char* NAME_KIND = "sound clip";

  struct VAudioSource {
    int id = 0;
    std::string clipName;
    std::shared_ptr<tr::AudioClip> clip;
    tr::Ref<tr::AudioSource> source;  // reads as absent once its object is destroyed
    bool destroy = true;
  };
  // In creation order; entries leave it only through DestroyAllSounds.
  static std::vector<VAudioSource> clips;

  int ID = 0;

  static void Play(const std::string& clipName, bool isLoop = false, bool isUnique = true,
                   bool destroy = true, float pinch = 1.f);
  static void Click();
  static VAudioSource AddSound(const std::string& clipName, bool destroy);
  static bool IsPlaying(const std::string& clipName);
  static void Stop(const std::string& clipName, bool isAll);
  static void Pause(const std::string& clipName, bool isAll);
  static void StopAllSounds();
  static void DestroyAllSounds();

  // The sound setting every sound object follows: a function returning the process-wide flag.
  using SoundSetting = tr::rx::ReactiveValue<bool>& (*)();
  static void BindSoundSetting(SoundSetting setting) { soundSetting = setting; }

  void OnStart() override;

 private:
  static inline SoundSetting soundSetting = nullptr;
  static tr::rx::ReactiveValue<bool>& SoundEnabled();
};

}  // namespace tenring
