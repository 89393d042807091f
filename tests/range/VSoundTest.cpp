/*
 * Checks how sounds are started, reused, stopped and muted, by looking into the static list of
 * clip entries and the audio sources they refer to. An entry can outlive its source: when the
 * object is destroyed the entry stays with an empty reference, so positions in the list are not
 * reused. Playback follows game time, which lets the tests step past the end of a clip.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Time.h"
#include "progress/VPreferences.h"
#include "range/VSound.h"
#include "tests/support/GameHarness.h"

namespace {
using tenring::VPreferences;
using tenring::VSound;

// Half-second clips made in memory, on the harness's silent audio backend.
class VSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 22050 mono samples at 44100 Hz last 0.5 s, so the 0.6 s steps in the tests end just after a
    // clip does. Registering under "sound/" lets the sounds be played by their bare names.
    for (const char* name : {"click", "shot", "fon", "keep", "a", "b", "c", "d"})
      tr::AudioClip::Register(
          std::string("sound/") + name,
          tr::AudioClip::FromSamples(name, std::vector<std::int16_t>(22050, 1000), 1, 44100));
  }
  void TearDown() override { tr::AudioClip::ClearCache(); }
  int ObjectsNamed(const std::string& name) const { return h.ObjectsNamed(name); }

  tenring::test::GameHarness h;
};

// Six frames move the source off zero, so the later zero can come only from the second click. That
// click neither adds an entry nor a second object.
TEST_F(VSoundTest, UniqueSoundRestartsOnItsOneSource) {
  VSound::Click();
  h.Step(6);
  auto* source = VSound::clips.at(0).source.Get();
  ASSERT_NE(source, nullptr);
  EXPECT_GT(source->time(), 0.f);
  EXPECT_TRUE(VSound::IsPlaying("click"));
  VSound::Click();
  EXPECT_EQ(source->time(), 0.f) << "restarted from the beginning";
  EXPECT_EQ(VSound::clips.size(), 1u);
  EXPECT_EQ(ObjectsNamed("click"), 1);
  h.StepSeconds(0.6);
  EXPECT_FALSE(VSound::IsPlaying("click"));
}

TEST_F(VSoundTest, NonUniqueSoundTakesAnIdleSourceOrAddsOne) {
  VSound::Play("shot", false, false, true, 1.f);
  VSound::Play("shot", false, false, true, 1.f);
  EXPECT_EQ(VSound::clips.size(), 2u) << "the first still plays, so a second source is added";
  h.StepSeconds(0.6);
  VSound::Play("shot", false, false, true, 1.f);
  EXPECT_EQ(VSound::clips.size(), 2u) << "an idle one is reused";
}

TEST_F(VSoundTest, LoopAndPitchOfANewSource) {
  VSound::Play("fon", true, true, true, 1.f);
  // Four times the length of the clip, so it can still be playing only by looping.
  h.StepSeconds(2.0);
  EXPECT_TRUE(VSound::IsPlaying("fon"));
  // The new entry is appended, which is why back() finds it. At pitch 2 the 0.5 s clip ends after
  // 0.25 s, within the 0.3 s stepped.
  VSound::Play("shot", false, true, true, 2.f);
  EXPECT_FLOAT_EQ(VSound::clips.back().source->pitch(), 2.f);
  h.StepSeconds(0.3);  // half a second of clip at double speed
  EXPECT_FALSE(VSound::IsPlaying("shot"));
}

TEST_F(VSoundTest, DestroyedObjectsAreSkippedAndRecreated) {
  VSound::Click();
  tr::Destroy(&VSound::clips.at(0).source->object());
  h.Step();
  EXPECT_FALSE(VSound::IsPlaying("click"));
  VSound::Click();
  ASSERT_EQ(VSound::clips.size(), 2u);
  EXPECT_FALSE(VSound::clips[0].source) << "the stale entry stays, with no source";
  EXPECT_TRUE(VSound::IsPlaying("click"));
}

// Entries added with false survive DestroyAllSounds and those added with true go. "keep" retains
// id 0, so the next two sounds take 1 and 2 again. The list shrinks at once, while the objects are
// looked for after a frame.
TEST_F(VSoundTest, IdsAfterDestroyAllSoundsAreTheSmallestFreeFromOne) {
  VSound::AddSound("keep", false);
  VSound::AddSound("a", true);
  VSound::AddSound("b", true);
  EXPECT_EQ(VSound::clips[0].id, 0);
  EXPECT_EQ(VSound::clips[2].id, 2);
  VSound::DestroyAllSounds();
  ASSERT_EQ(VSound::clips.size(), 1u);
  h.Step();
  EXPECT_EQ(ObjectsNamed("a"), 0);
  VSound::Play("c");
  VSound::Play("d");
  EXPECT_EQ(VSound::clips[1].id, 1);
  EXPECT_EQ(VSound::clips[2].id, 2);
}

TEST_F(VSoundTest, SoundSettingMutesEveryObjectAtOnce) {
  VSound::Play("a");
  VSound::Play("b");
  h.Step();
  VPreferences::soundEnabled() = false;
  // Read without a step in between: changing the setting has to reach the existing sources
  // immediately, not on the next frame.
  for (auto& entry : VSound::clips) EXPECT_TRUE(entry.source->mute()) << entry.clipName;
  VSound::Play("c");
  EXPECT_TRUE(VSound::clips.back().source->mute()) << "created while sound is off: muted from the start";
  h.Step();
  VPreferences::soundEnabled() = true;
  for (auto& entry : VSound::clips) EXPECT_FALSE(entry.source->mute()) << entry.clipName;
}

TEST_F(VSoundTest, StopAllSoundsLeavesTheTapSound) {
  VSound::Click();
  VSound::Play("fon", true);
  VSound::StopAllSounds();
  EXPECT_TRUE(VSound::IsPlaying("click"));
  EXPECT_FALSE(VSound::IsPlaying("fon"));
  // The tap sound does stop when it is named directly; it is exempt just from the call that stops
  // everything.
  VSound::Stop("click", true);
  EXPECT_FALSE(VSound::IsPlaying("click"));
}

TEST_F(VSoundTest, MissingClipPlaysNothing) {
  VSound::Play("no_such_clip");
  EXPECT_FALSE(VSound::IsPlaying("no_such_clip"));
  EXPECT_TRUE(h.log().Contains("sound/no_such_clip"));
}

}  // namespace
