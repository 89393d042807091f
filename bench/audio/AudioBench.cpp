// Starting a sound: the cost of AudioSource::Play on a loaded clip, which the game pays for every
// shot, click and impact. Budget: 5 µs. Run with ALSOFT_DRIVERS=null to measure the OpenAL path on
// a machine without sound.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace {

void PlayOn(benchmark::State& state, bool silent) {
  tr::Log::SetStderr(false);
  auto engine = std::make_unique<tr::Engine>();
  auto device = std::make_unique<tr::AudioDevice>(tr::AudioDeviceConfig{.silent = silent});
  if (!silent && device->IsSilent()) {
    state.SkipWithError("no OpenAL device (try ALSOFT_DRIVERS=null)");
  } else {
    auto clip = tr::AudioClip::FromSamples("shot", std::vector<std::int16_t>(44100 / 2), 1, 44100);
    auto* source = tr::CreateObject("speaker")->AddComponent<tr::AudioSource>();
    source->SetClip(clip);
    source->Play();  // the first play makes the device's source and buffer; the game pays it once
    for (auto _ : state) {
      source->Play();
      benchmark::DoNotOptimize(source);
    }
  }
  device.reset();
  engine.reset();
  tr::Log::SetStderr(true);
}

void BM_PlaySilent(benchmark::State& state) {
  PlayOn(state, true);
}
void BM_PlayDevice(benchmark::State& state) {
  PlayOn(state, false);
}

// A restart with the state query the sound manager makes first (is it playing?).
void BM_IsPlayingThenPlayDevice(benchmark::State& state) {
  tr::Log::SetStderr(false);
  auto engine = std::make_unique<tr::Engine>();
  auto device = std::make_unique<tr::AudioDevice>();
  if (device->IsSilent()) {
    state.SkipWithError("no OpenAL device (try ALSOFT_DRIVERS=null)");
  } else {
    auto clip = tr::AudioClip::FromSamples("shot", std::vector<std::int16_t>(44100 / 2), 1, 44100);
    auto* source = tr::CreateObject("speaker")->AddComponent<tr::AudioSource>();
    source->SetClip(clip);
    source->Play();
    for (auto _ : state) {
      benchmark::DoNotOptimize(source->isPlaying());
      source->SetPitch(source->pitch() == 1.f ? 1.1f : 1.f);
      source->Play();
    }
  }
  device.reset();
  engine.reset();
  tr::Log::SetStderr(true);
}

}  // namespace

BENCHMARK(BM_PlaySilent);
BENCHMARK(BM_PlayDevice);
BENCHMARK(BM_IsPlayingThenPlayDevice);
