#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/Assets.h"

namespace tr::test {

// 1/64 s frames add up exactly in binary, so a clip of 0.5 s ends on frame 32 and not one off.
constexpr double FRAME = 1.0 / 64.0;

// A headless engine with a quiet log; `silent` picks the backend (nullopt: no device at all).
class AudioFixture : public ::testing::Test {
 protected:
  explicit AudioFixture(std::optional<bool> silent = true) {
    Log::SetStderr(false);
    engine = std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = FRAME});
    if (silent) device = std::make_unique<AudioDevice>(AudioDeviceConfig{.silent = *silent});
  }
  ~AudioFixture() override {
    device.reset();
    engine.reset();
    AudioClip::ClearCache();
    Assets::ClearGeneratedRoots();
    Log::SetStderr(true);
  }

  // A clip of silence: 1000 frames per second, so lengths are exact.
  static std::shared_ptr<AudioClip> Blank(double seconds, std::string name = "blank") {
    return AudioClip::FromSamples(std::move(name),
                                  std::vector<std::int16_t>(static_cast<size_t>(std::lround(seconds * 1000))),
                                  1, 1000);
  }
  AudioSource* Speaker(std::shared_ptr<AudioClip> clip, std::string name = "speaker") {
    auto* source = CreateObject(std::move(name))->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    return source;
  }
  void Step(int frames = 1) { engine->StepFrames(frames); }
  // Frames until the source stops, or -1 when it still plays after `limit` frames.
  int FramesUntilStopped(const AudioSource& source, int limit = 400) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (!source.isPlaying()) return frame;
    }
    return -1;
  }

  LogCapture log;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<AudioDevice> device;
};

// A fresh folder under the system's temporary directory, removed afterwards.
class TempDir {
 public:
  explicit TempDir(const std::string& tag);
  ~TempDir();
  const std::filesystem::path& path() const { return dir; }
  // Writes bytes to a file below the folder, creating its parents.
  void Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::filesystem::path dir;
};

}  // namespace tr::test
