// Game-side sound: VSound::Play of a clip whose sound object already exists, which every shot,
// click and impact goes through. Budget: 2 µs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "range/VSound.h"

namespace {

void BM_VSoundPlayLoadedClip(benchmark::State& state) {
  tr::Log::SetStderr(false);
  auto engine = std::make_unique<tr::Engine>();
  auto device = std::make_unique<tr::AudioDevice>(tr::AudioDeviceConfig{.silent = true});
  // A registry the size of a range scene's: a few other clips ahead of the one played.
  const std::vector<std::string> names = {"click", "fon", "reload", "empty", "hit", "shot"};
  for (const auto& name : names) {
    tr::AudioClip::Register(tenring::VSound::RESOURCES_SOUND_PATH + "/" + name,
                            tr::AudioClip::FromSamples(name, std::vector<std::int16_t>(44100 / 2), 1, 44100));
    tenring::VSound::Play(name);  // the first play makes the sound object; the game pays it once
  }
  const std::string clip = "shot";
  for (auto _ : state) tenring::VSound::Play(clip);
  if (tenring::VSound::clips.size() != names.size()) state.SkipWithError("Play made a new sound object");
  tenring::VSound::DestroyAllSounds();
  tr::AudioClip::ClearCache();
  device.reset();
  engine.reset();
  tr::Log::SetStderr(true);
}
BENCHMARK(BM_VSoundPlayLoadedClip);

}  // namespace
