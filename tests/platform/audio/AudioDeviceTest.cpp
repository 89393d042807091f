/*
 * Runs audio sources against a real OpenAL device and reads the state back through the OpenAL API,
 * so the library's own view is compared with what the source reports. The fixture selects a driver
 * that makes no sound before the device opens, and skips the test if none could be opened. The
 * later tests cover a clip that ends in real time and both orders of shutting down device and
 * engine.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/Object.h"
#include "tests/platform/audio/AudioFixture.h"

namespace {
using tr::AudioSource;
using tr::test::AudioFixture;

// Tests never make a sound: OpenAL Soft's null driver mixes into nothing, in real time. A driver
// chosen in the environment is kept.
bool QuietDriver() {
  setenv("ALSOFT_DRIVERS", "null", 0);
  return false;
}

class RealDevice : public AudioFixture {
 protected:
  // The helper runs while the base constructor's argument is evaluated, so the driver variable is
  // set before the base can open a device.
  RealDevice() : AudioFixture(QuietDriver()) {}
  void SetUp() override {
    if (device->IsSilent()) GTEST_SKIP() << "no OpenAL device could be opened";
  }
  static ALint StateOf(const AudioSource& s) {
    ALint state = 0;
    alGetSourcei(s.NativeSource(), AL_SOURCE_STATE, &state);
    return state;
  }
  static float FloatOf(const AudioSource& s, ALenum param) {
    ALfloat v = 0.f;
    alGetSourcef(s.NativeSource(), param, &v);
    return v;
  }
};

TEST_F(RealDevice, TransportDrivesTheOpenAlSource) {
  EXPECT_FALSE(log.Contains("sound is off"));
  auto* source = Speaker(Blank(5.0));
  source->Play();
  // Zero stands for no OpenAL source, and the state queries below need a real one.
  ASSERT_NE(source->NativeSource(), 0u);
  EXPECT_EQ(StateOf(*source), AL_PLAYING);
  EXPECT_TRUE(source->isPlaying());

  source->Pause();
  EXPECT_EQ(StateOf(*source), AL_PAUSED);
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();
  EXPECT_EQ(StateOf(*source), AL_PLAYING);

  source->Stop();
  EXPECT_EQ(StateOf(*source), AL_STOPPED);
  EXPECT_FALSE(source->isPlaying());
  // Stop rewinds, while the pause above lets playback go on with UnPause.
  EXPECT_EQ(source->time(), 0.f);

  source->Play();
  source->SetPitch(1.5f);
  source->SetMute(true);
  EXPECT_FLOAT_EQ(FloatOf(*source, AL_PITCH), 1.5f);
  // Muting shows as a gain of zero, with pitch and playback left alone.
  EXPECT_FLOAT_EQ(FloatOf(*source, AL_GAIN), 0.f);
  EXPECT_EQ(StateOf(*source), AL_PLAYING);  // muting keeps it playing
  source->SetMute(false);
  source->SetVolume(0.25f);
  EXPECT_FLOAT_EQ(FloatOf(*source, AL_GAIN), 0.25f);

  source->SetEnabled(false);
  EXPECT_EQ(StateOf(*source), AL_STOPPED);
}

TEST_F(RealDevice, ApplicationPausePausesTheDeviceSourcesAndResumesThem) {
  auto* source = Speaker(Blank(5.0));
  source->Play();
  engine->SetPaused(true);
  EXPECT_EQ(StateOf(*source), AL_PAUSED);
  // Unlike Pause on the source itself, an engine-wide pause leaves isPlaying true although OpenAL
  // reports the source as paused.
  EXPECT_TRUE(source->isPlaying());
  engine->SetPaused(false);
  EXPECT_EQ(StateOf(*source), AL_PLAYING);
}

TEST_F(RealDevice, APositionalSourceFollowsItsObject) {
  auto* source = Speaker(Blank(5.0));
  source->SetSpatial(true);
  source->transform().SetPosition({1.f, 2.f, 3.f});
  source->Play();
  // Steps a frame before the position is read back from OpenAL.
  Step();
  ALfloat p[3] = {};
  alGetSourcefv(source->NativeSource(), AL_POSITION, p);
  EXPECT_FLOAT_EQ(p[0], 1.f);
  EXPECT_FLOAT_EQ(p[1], 2.f);
  EXPECT_FLOAT_EQ(p[2], -3.f);  // OpenAL looks down -Z; our forward is +Z
  // Starts as the opposite of the expected value, so a query that writes nothing fails the check.
  ALint relative = AL_TRUE;
  alGetSourcei(source->NativeSource(), AL_SOURCE_RELATIVE, &relative);
  EXPECT_EQ(relative, AL_FALSE);
}

TEST_F(RealDevice, AShortClipEndsByItself) {
  auto* source = Speaker(Blank(0.02));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // The device mixes in real time: give it up to two seconds to finish 20 ms.
  for (int i = 0; i < 200 && source->isPlaying(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(StateOf(*source), AL_STOPPED);
}

TEST_F(RealDevice, ClosingTheDeviceLeavesSourcesOnTheClock) {
  auto* source = Speaker(Blank(0.5));
  source->Play();
  Step(8);
  // Closes the device in the middle of playback, after 8 frames. The source loses its OpenAL
  // handle but goes on playing, and stepping frames brings it to its end.
  device.reset();
  EXPECT_EQ(source->NativeSource(), 0u);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GT(FramesUntilStopped(*source), 0);  // and ends by the clock
}

TEST_F(RealDevice, TheEngineMayShutDownBeforeTheDevice) {
  auto* source = Speaker(Blank(5.0));
  source->SetLoop(true);
  source->Play();
  engine.reset();  // shuts the device down, then destroys the source
  // Only the device is checked, because `source` went away with the engine.
  EXPECT_TRUE(device->IsSilent());
}

}  // namespace
