/*
 * Drives audio sources frame by frame on a headless engine and checks when they stop and where
 * their position stands. A frame lasts 1/64 s and a clip's length is exact, so expected ends are
 * whole frame counts: 0.5 s at pitch 1 is 32 frames. A test sets up a source, calls Play, steps
 * the engine and reads isPlaying() and time(). The fixture runs with the silent backend, or with
 * no device in the last suite, and the same clip has to end on the same frame in both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "tests/platform/audio/AudioFixture.h"

namespace {
using tr::AudioSource;
using tr::test::AudioFixture;
using tr::test::FRAME;

class SilentSource : public AudioFixture {};

TEST_F(SilentSource, TheSilentBackendSaysOnceThatSoundIsOff) {
  EXPECT_TRUE(device->IsSilent());
  EXPECT_EQ(log.Count("sound is off"), 1);
  auto* source = Speaker(Blank(0.5));
  source->Play();
  // 40 frames go past the clip's end at frame 32, so the count covers the start, the run and the
  // end of a sound.
  Step(40);
  EXPECT_EQ(log.Count("sound is off"), 1);
}

// A clip of 0.5 s ends after 0.5 / pitch seconds, times 64 for frames: pitch 2 gives 0.25 s, or 16
// frames, and pitch 0.5 gives 1 s, or 64.
struct EndCase {
  float pitch;
  bool loop;
  int framesToEnd;  // -1: never ends
};

class SourceEnds : public AudioFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SourceEnds, AtTheClipLengthOverItsPitchUnlessLooping) {
  const auto& c = GetParam();
  auto* source = Speaker(Blank(0.5));
  source->SetPitch(c.pitch);
  source->SetLoop(c.loop);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(FramesUntilStopped(*source), c.framesToEnd);
  if (c.loop) {
    // 400 frames played: the position wraps into the clip instead of running past its end.
    const double played = std::fmod(400 * FRAME * c.pitch, 0.5);
    // At pitch 1 that is 6.25 s, twelve whole loops and 0.25 s; at pitch 3 it is 18.75 s, 37 loops
    // and again 0.25 s.
    EXPECT_NEAR(source->time(), played, 1e-6);
  } else {
    // A source that ran out reads 0, the same as after Stop, and not the clip's length.
    EXPECT_EQ(source->time(), 0.f);
  }
}

INSTANTIATE_TEST_SUITE_P(Pitches, SourceEnds,
                         ::testing::Values(EndCase{1.f, false, 32}, EndCase{2.f, false, 16},
                                           EndCase{0.5f, false, 64}, EndCase{1.f, true, -1},
                                           EndCase{3.f, true, -1}));

TEST_F(SilentSource, PauseHoldsThePositionAndUnPauseGoesOnFromIt) {
  auto* source = Speaker(Blank(0.5));
  source->Play();
  Step(8);
  EXPECT_FLOAT_EQ(source->time(), 0.125f);

  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // 20 frames would add 0.3125 s if the pause let the clock run.
  Step(20);
  EXPECT_FLOAT_EQ(source->time(), 0.125f);

  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(FramesUntilStopped(*source), 24);  // the 0.375 s left
}

TEST_F(SilentSource, StopRewindsAndNothingButPlayStartsAgain) {
  auto* source = Speaker(Blank(0.5));
  source->Play();
  Step(8);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.f);

  source->UnPause();  // a stopped source is not paused
  // Setting the time has no effect on a stopped source: the position reads 0 below, not 0.25, and
  // the steps do not start it.
  source->SetTime(0.25f);
  Step(4);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.f);

  source->Pause();  // pausing a stopped source does not make it resumable
  source->UnPause();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentSource, PlayRestartsAPlayingOrPausedSourceFromTheBeginning) {
  auto* source = Speaker(Blank(0.5));
  source->Play();
  // Half the clip is played, so without the rewind the source would end 16 frames after the second
  // Play.
  Step(16);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.f);
  EXPECT_EQ(FramesUntilStopped(*source), 32);  // a full length after the restart, not the old end

  // The source has just run out by itself here, so this also covers Play after a natural end.
  source->Play();
  Step(10);
  source->Pause();
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.f);
}

TEST_F(SilentSource, ChangingPitchOrLoopWhilePlayingKeepsThePosition) {
  auto* source = Speaker(Blank(0.5));
  source->Play();
  Step(16);  // 0.25 s in
  source->SetPitch(2.f);
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
  // 0.25 s at pitch 2 takes 0.125 s, which is 8 frames. The new pitch applies to what is left and
  // does not rescale what has been played.
  EXPECT_EQ(FramesUntilStopped(*source), 8);  // the 0.25 s left, at double speed

  source->SetPitch(1.f);
  source->SetLoop(true);
  source->Play();
  Step(40);  // 0.625 s: wrapped to 0.125
  source->SetLoop(false);
  EXPECT_FLOAT_EQ(source->time(), 0.125f);
  // The end is counted from the wrapped position: 0.375 s are left, so 24 frames, however long the
  // loop ran before.
  EXPECT_EQ(FramesUntilStopped(*source), 24);
}

TEST_F(SilentSource, MuteAndVolumeChangeNothingAboutWhatPlays) {
  auto* source = Speaker(Blank(0.5));
  source->Play();
  Step(8);
  source->SetMute(true);
  source->SetVolume(0.f);
  EXPECT_TRUE(source->mute());
  EXPECT_TRUE(source->isPlaying());
  // 32 frames less the 8 already played: neither mute nor zero volume shifts the end.
  EXPECT_EQ(FramesUntilStopped(*source), 24);

  source->SetMute(false);  // unmuting a finished source does not start it
  EXPECT_FALSE(source->isPlaying());

  source->SetMute(true);
  source->Play();  // a muted source plays (silently) and ends as usual
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(FramesUntilStopped(*source), 32);
}

TEST_F(SilentSource, OutOfRangeSettingsAreClampedSoTheClockKeepsRunning) {
  auto* source = Speaker(Blank(0.5));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A pitch of zero would hold the position still and a negative one would move it away from the
  // end, so the source would never finish.
  source->SetPitch(0.f);
  EXPECT_EQ(source->pitch(), AudioSource::MIN_PITCH);
  source->SetPitch(-2.f);
  EXPECT_EQ(source->pitch(), AudioSource::MIN_PITCH);
  source->SetPitch(1000.f);
  EXPECT_EQ(source->pitch(), AudioSource::MAX_PITCH);
  source->SetPitch(nan);
  // The pitch was at MAX_PITCH just before, so NaN falls back to 1 and does not keep the last
  // value.
  EXPECT_EQ(source->pitch(), 1.f);
  source->SetVolume(3.f);
  EXPECT_EQ(source->volume(), 1.f);
  source->SetVolume(nan);
  EXPECT_EQ(source->volume(), 1.f);

  source->Play();
  source->SetTime(nan);
  EXPECT_EQ(source->time(), 0.f);
  source->SetTime(99.f);  // past the end: the last instant, still playing
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->time(), 0.5f);
  // The clamped position lies less than one frame before the end, so the first step finishes the
  // clip.
  EXPECT_EQ(FramesUntilStopped(*source), 1);
}

TEST_F(SilentSource, AnEmptyOrMissingClipPlaysNothing) {
  auto* none = Speaker(nullptr, "no clip");
  none->Play();
  EXPECT_FALSE(none->isPlaying());

  auto* empty = Speaker(Blank(0.0), "empty clip");
  empty->SetLoop(true);  // a zero-length loop must not spin or divide by zero
  empty->Play();
  EXPECT_FALSE(empty->isPlaying());
  EXPECT_EQ(empty->time(), 0.f);
}

// The ways a playing source can be taken out: through the component itself, through its object,
// through an ancestor, or by destroying the object. Only the last one leaves the source pointer
// unusable.
enum class Removal { DisableComponent, DeactivateObject, DeactivateParent, DestroyObject };

class SourceRemoved : public AudioFixture, public ::testing::WithParamInterface<Removal> {};

TEST_P(SourceRemoved, StopsItAndLeavesTheDeviceSafe) {
  auto* parent = tr::CreateObject("rack");
  auto* source = tr::CreateObject("speaker", &parent->transform())->AddComponent<AudioSource>();
  source->SetClip(Blank(0.5));
  // A looping source does not end by itself, so if it has stopped later on, the removal stopped
  // it.
  source->SetLoop(true);
  source->Play();
  Step(4);
  switch (GetParam()) {
    case Removal::DisableComponent:
      source->SetEnabled(false);
      break;
    case Removal::DeactivateObject:
      source->object().SetActive(false);
      break;
    case Removal::DeactivateParent:
      parent->SetActive(false);
      break;
    case Removal::DestroyObject:
      // Destroy is deferred to the end of the frame, so the source goes during the step below and
      // must not be read after it.
      tr::Destroy(&source->object());
      break;
  }
  Step();
  if (GetParam() != Removal::DestroyObject) {
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // a disabled source refuses to play, and says why
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("cannot play a disabled audio source on \"speaker\""));
  }
  // The device must not reach a destroyed source (the sanitiser would catch it).
  engine->SetPaused(true);
  engine->SetPaused(false);
  Step();
}

INSTANTIATE_TEST_SUITE_P(Ways, SourceRemoved,
                         ::testing::Values(Removal::DisableComponent, Removal::DeactivateObject,
                                           Removal::DeactivateParent, Removal::DestroyObject));

TEST_F(SilentSource, ReEnabledSourcePlaysAgain) {
  auto* source = Speaker(Blank(0.5));
  source->SetEnabled(false);
  // Enabling only lifts the refusal to play; the test still asks for playback with Play.
  source->SetEnabled(true);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(SilentSource, ApplicationPauseHoldsPlayingSourcesAndResumesOnlyThose) {
  auto* playing = Speaker(Blank(0.5), "playing");
  auto* paused = Speaker(Blank(0.5), "paused");
  playing->Play();
  paused->Play();
  Step(8);
  // From here on one source is held by the game and the other only by the application, both at
  // 0.125 s.
  paused->Pause();

  engine->SetPaused(true);
  EXPECT_TRUE(playing->isPlaying());  // held, not ended: it goes on when the app returns
  // The playing source has 24 frames left, so it would have ended long before 100 if the pause did
  // not hold it.
  Step(100);
  EXPECT_FLOAT_EQ(playing->time(), 0.125f);

  auto* late = Speaker(Blank(0.5), "late");
  late->Play();  // started while the app is away: waits at its beginning
  Step(10);
  EXPECT_TRUE(late->isPlaying());
  EXPECT_EQ(late->time(), 0.f);

  engine->SetPaused(false);
  EXPECT_FALSE(paused->isPlaying());  // the game paused it; the app's return does not resume it
  EXPECT_FLOAT_EQ(paused->time(), 0.125f);
  // Both held sources move by the same 0.125 s, each from where it stood: 0.125 to 0.25 and 0 to
  // 0.125.
  Step(8);
  EXPECT_FLOAT_EQ(playing->time(), 0.25f);
  EXPECT_FLOAT_EQ(late->time(), 0.125f);
  EXPECT_EQ(FramesUntilStopped(*playing), 16);
}

TEST_F(SilentSource, SoundsKeepRealTimeWhenTheGameClockStops) {
  tr::Time::SetTimeScale(0.f);
  auto* source = Speaker(Blank(0.5));
  source->Play();
  // The same 32 frames as at normal speed, so the position follows unscaled time.
  EXPECT_EQ(FramesUntilStopped(*source), 32);
  // The scale is set through a static call and not on this test's engine, so it is put back by
  // hand.
  tr::Time::SetTimeScale(1.f);
}

class NoDevice : public AudioFixture {
 protected:
  // With nullopt the fixture creates no AudioDevice, which is why Instance() is null in this
  // suite.
  NoDevice() : AudioFixture(std::nullopt) {}
};

TEST_F(NoDevice, SourcesKeepTimeByTheClockAlone) {
  ASSERT_EQ(tr::AudioDevice::Instance(), nullptr);
  auto* source = Speaker(Blank(0.5));
  source->SetPitch(2.f);
  source->Play();
  // 0.5 s at pitch 2 is 16 frames, the same as with the silent device.
  EXPECT_EQ(FramesUntilStopped(*source), 16);
  // The message belongs to the silent backend; without a device there is none to report it.
  EXPECT_FALSE(log.Contains("sound is off"));
}

}  // namespace
