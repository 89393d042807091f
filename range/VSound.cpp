/*
 * Plays sounds by clip name through one shared registry, clips. Play searches it for a usable
 * source and calls AddSound when none fits; the stop, pause and query calls walk the same entries
 * and skip those whose source is gone. AddSound sets the mute state at once, and OnStart then
 * subscribes the sound object to later changes of the setting.
 */
#include "range/VSound.h"

#include "platform/core/ComponentRegistry.h"

namespace tenring {

std::vector<VSound::VAudioSource> VSound::clips;

namespace {
// A new engine starts a new registry: the old one's sound objects are gone with it.
void ForgetOnEngineReset() {
  // The static initialiser runs once per process, so the reset hook is added once however many
  // sounds are created.
  static bool hooked = [] {
    tr::FrameHooks::Get().reset.push_back([] { VSound::clips.clear(); });
    return true;
  }();
  (void)hooked;
}

template <class F>
void ForEachNamed(const std::string& clipName, bool isAll, F&& action) {
  for (auto& entry : VSound::clips) {
    tr::AudioSource* source = entry.source.Get();
    if (!source || entry.clipName != clipName) continue;
    action(*source);
    // Without isAll, only the first live entry of that name is acted on.
    if (!isAll) return;
  }
}
}  // namespace

VSound::VAudioSource VSound::AddSound(const std::string& clipName, bool destroy) {
  ForgetOnEngineReset();
  auto clip = tr::AudioClip::Load(RESOURCES_SOUND_PATH + "/" + clipName);
  tr::Object* object = tr::CreateObject(clipName);
  auto* source = object->AddComponent<tr::AudioSource>();
  source->playOnAwake = false;
  source->SetClip(clip);
  auto* sound = object->AddComponent<VSound>();

  int id = 0;
  // Takes the lowest free id from 1 up to the entry count. If all of those are taken, the entries
  // hold exactly them and 0 is free. From an empty registry the ids run 0, 1, 2.
  for (int i = 1; i <= static_cast<int>(clips.size()); ++i) {
    bool taken = false;
    for (const auto& entry : clips) taken = taken || entry.id == i;
    if (!taken) {
      id = i;
      break;
    }
  }
  sound->ID = id;
  // Muted from the first frame: the setting's subscription only starts with the next frame.
  source->SetMute(!SoundEnabled().Value());
  clips.push_back({id, clipName, clip, source->SelfAs<tr::AudioSource>(), destroy});
  return clips.back();
}

void VSound::Play(const std::string& clipName, bool isLoop, bool isUnique, bool destroy, float pinch) {
  tr::AudioSource* source = nullptr;
  for (auto& entry : clips) {
    tr::AudioSource* s = entry.source.Get();
    if (s && entry.clipName == clipName && (isUnique || !s->isPlaying())) {
      source = s;
      break;
    }
  }
  if (!source) {
    source = AddSound(clipName, destroy).source.Get();
    if (!source) return;
    // Looping is set only when the source is created, while the pitch is set on each play.
    source->SetLoop(isLoop);
  }
  source->SetPitch(pinch);
  source->Play();
}

void VSound::Click() {
  Play(TAP_CLIP_NAME, false, true, true, 1.f);
}

bool VSound::IsPlaying(const std::string& clipName) {
  for (const auto& entry : clips)
    if (auto* s = entry.source.Get(); s && entry.clipName == clipName && s->isPlaying()) return true;
  return false;
}

void VSound::Stop(const std::string& clipName, bool isAll) {
  ForEachNamed(clipName, isAll, [](tr::AudioSource& s) { s.Stop(); });
}

void VSound::Pause(const std::string& clipName, bool isAll) {
  ForEachNamed(clipName, isAll, [](tr::AudioSource& s) { s.Pause(); });
}

void VSound::StopAllSounds() {
  // The tap clip is spared, so a click still sounding plays to its end.
  for (auto& entry : clips)
    if (auto* s = entry.source.Get(); s && entry.clipName != TAP_CLIP_NAME) s->Stop();
}

void VSound::DestroyAllSounds() {
  std::vector<VAudioSource> kept;
  for (auto& entry : clips) {
    // Kept entries retain their ids, which their sound objects use to find them; the rest leave
    // the list even if their source is already gone.
    if (!entry.destroy) {
      kept.push_back(entry);
      continue;
    }
    if (auto* s = entry.source.Get()) tr::Destroy(&s->object());
  }
  clips = std::move(kept);
}

tr::rx::ReactiveValue<bool>& VSound::SoundEnabled() {
  // Gives callers a value to refer to while no setting is bound.
  static tr::rx::ReactiveValue<bool> alwaysOn{true};
  return soundSetting ? soundSetting() : alwaysOn;
}

void VSound::OnStart() {
  SoundEnabled()
      .Subscribe([this](bool on) {
        // Finds this object's own entry by the ID that AddSound gave it.
        for (auto& entry : clips)
          if (entry.id == ID)
            if (auto* s = entry.source.Get()) s->SetMute(!on);
      })
      .AddTo(this);
}

}  // namespace tenring
