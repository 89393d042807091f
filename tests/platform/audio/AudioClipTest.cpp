/*
 * Checks how sound clips come into being: decoded from WAV and Ogg files, built from samples in
 * memory, or taken from the generated assets. The loading tests write their own files into a
 * temporary directory, point the asset root at it and load clips by path. The asset roots are
 * shared by the whole process, so each test that sets the root clears it again when it ends. The
 * last group runs over the game's clip names and measures each generated sound for loudness,
 * clipping, duplicates and a quiet ending.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioComponents.h"
#include "platform/core/Object.h"
#include "platform/res/Templates.h"
#include "tests/platform/audio/AudioFixture.h"

namespace {
using tr::Assets;
using tr::AudioClip;
using tr::test::AudioFixture;
using tr::test::TempDir;

// Writes a sound file through libsndfile, as any tool would.
void WriteSound(const std::filesystem::path& file, int format, int channels, int rate,
                const std::vector<std::int16_t>& interleaved) {
  std::filesystem::create_directories(file.parent_path());
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  // A fatal assertion returns from this helper only, and the caller carries on; it also requires
  // the function to return void.
  ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
  // The call counts frames, not samples: 22050 interleaved stereo samples are 11025 frames.
  sf_writef_short(out, interleaved.data(), static_cast<sf_count_t>(interleaved.size() / channels));
  // Closing completes the file, header included, so it must happen before a clip is loaded from
  // it.
  sf_close(out);
}

std::vector<std::int16_t> Ramp(size_t n) {
  std::vector<std::int16_t> v(n);
  // A sawtooth from -10000 to 9900 that repeats every 200 samples. It stays inside 16 bits, and
  // its changing values make shifted or scaled samples show up in a comparison.
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<std::int16_t>((i % 200) * 100 - 10000);
  return v;
}

// 16-bit PCM is lossless, so tests may compare samples exactly. Vorbis is lossy, so the Ogg clip
// is checked by its channels, rate and approximate length.
constexpr int WAV = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int OGG = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

// Each test gets a directory of small sound files as its asset root, written before the root is
// set.
class ClipLoading : public AudioFixture {
 protected:
  ClipLoading() {
    WriteSound(root.path() / "sound/tone.wav", WAV, 1, 8000, Ramp(4000));
    WriteSound(root.path() / "sound/wide.ogg", OGG, 2, 22050, std::vector<std::int16_t>(2 * 11025, 1000));
    // The same resource name in two formats. The mono WAV and the stereo Ogg differ in channel
    // count, which reveals the one that was loaded.
    WriteSound(root.path() / "sound/both.wav", WAV, 1, 8000, Ramp(800));
    WriteSound(root.path() / "sound/both.ogg", OGG, 2, 8000, std::vector<std::int16_t>(2 * 800));
    // Four channels of 100, 200, 300, 400: mixed down to 250.
    std::vector<std::int16_t> quad;
    for (int i = 0; i < 400; ++i) quad.insert(quad.end(), {100, 200, 300, 400});
    WriteSound(root.path() / "sound/quad.wav", WAV, 4, 8000, quad);
    root.Write("sound/bad.wav", "RIFF but not really a wave file");
    Assets::SetRoot(root.path());
  }
  // Runs before the `root` member is destroyed, so the asset root stops naming the directory while
  // it still exists.
  ~ClipLoading() override { Assets::SetRoot({}); }
  TempDir root{"clips"};
};

TEST_F(ClipLoading, ReadsWavAndOggByResourcePath) {
  auto tone = AudioClip::Load("sound/tone");
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(tone->name(), "sound/tone");
  EXPECT_EQ(tone->channels(), 1);
  EXPECT_EQ(tone->frequency(), 8000);
  EXPECT_FLOAT_EQ(tone->length(), 0.5f);
  EXPECT_EQ(tone->Samples(), Ramp(4000));

  auto wide = AudioClip::Load("sound/wide");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->channels(), 2);
  EXPECT_EQ(wide->frequency(), 22050);
  EXPECT_NEAR(wide->length(), 0.5f, 0.01f);

  EXPECT_EQ(AudioClip::Load("sound/tone.wav")->frequency(), 8000);  // a path with its extension
  EXPECT_EQ(AudioClip::Load("sound/both")->channels(), 1);          // .wav is looked for first
  auto quad = AudioClip::Load("sound/quad");
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->channels(), 1);
  // The mean of the four channels: (100 + 200 + 300 + 400) / 4.
  EXPECT_EQ(quad->Samples().front(), 250);
  // The fixture's silent device accounts for the one expected line; any further line would come
  // from loading.
  EXPECT_TRUE(log.Lines().size() == 1 && log.Contains("sound is off"))
      << "loading logged more than the device";
}

TEST_F(ClipLoading, AMissingOrUnreadableClipLogsItsPathOnceAndPlaysNothing) {
  // One path has no file and the other has a file that does not decode. Each is loaded twice, and
  // the second failure must add no log line.
  for (const char* path : {"sound/absent", "sound/bad"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(AudioClip::Load(path), nullptr);
    EXPECT_EQ(AudioClip::Load(path), nullptr);
    EXPECT_EQ(log.Count(path), 1);
  }
  EXPECT_TRUE(log.Contains((root.path() / "sound/absent.wav").string()));  // says where it looked
  EXPECT_TRUE(log.Contains("cannot read sound clip sound/bad"));

  // A source with no clip accepts Play but never counts as playing, and this third load of the
  // path stays silent in the log too.
  auto* source = Speaker(AudioClip::Load("sound/absent"));
  source->Play();
  Step();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(log.Count("sound/absent"), 1);
}

TEST_F(ClipLoading, ClipsAreSharedPerPathAndFollowTheAssetRoot) {
  auto first = AudioClip::Load("sound/tone");
  EXPECT_EQ(AudioClip::Load("sound/tone"), first);

  TempDir other("other-root");
  // The same path holds a shorter sound here: 800 samples at 8000 Hz are 0.1 s against 0.5 s. A
  // clip remembered from the old root would give itself away by its length.
  WriteSound(other.path() / "sound/tone.wav", WAV, 1, 8000, Ramp(800));
  Assets::SetRoot(other.path());
  auto second = AudioClip::Load("sound/tone");
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(second->length(), 0.1f);

  // A clip given in code answers whatever the root, until it is forgotten.
  auto made = Blank(0.2, "sound/made");
  AudioClip::Register("sound/made", made);
  Assets::SetRoot(root.path());
  EXPECT_EQ(AudioClip::Load("sound/made"), made);
  // Registering null removes the entry, and as no file has that path the next load fails.
  AudioClip::Register("sound/made", nullptr);
  EXPECT_EQ(AudioClip::Load("sound/made"), nullptr);
}

TEST_F(ClipLoading, AuthoredSourceLoadsItsClipAndPlaysOnAwake) {
  tr::RegisterAudioComponents();
  const char* json = R"({"objects": [
      {"name": "ambience", "components": [{"type": "AudioSource", "fields":
          {"clip": "sound/tone", "playOnAwake": true, "loop": true, "pitch": 2, "volume": 0.5, "mute": true}}]},
      {"name": "broken", "components": [{"type": "AudioSource", "fields":
          {"clip": "sound/nowhere", "playOnAwake": true}}]}]})";
  std::string error;
  auto* scene = engine->LoadSceneNow(
      "authored",
      [&](tr::Scene&) { return tr::Templates::BuildSceneFromJson(nlohmann::json::parse(json), "authored"); },
      tr::LoadSceneMode::Single, &error);
  ASSERT_NE(scene, nullptr) << error;

  auto* ambience = tr::FindObject("ambience")->GetComponent<tr::AudioSource>();
  ASSERT_NE(ambience->clip(), nullptr);
  EXPECT_EQ(ambience->clip()->name(), "sound/tone");
  // No frame is stepped after the load: playOnAwake has already started the source by the time
  // LoadSceneNow returns.
  EXPECT_TRUE(ambience->isPlaying());
  EXPECT_TRUE(ambience->loop());
  EXPECT_EQ(ambience->pitch(), 2.f);
  EXPECT_EQ(ambience->volume(), 0.5f);
  EXPECT_TRUE(ambience->mute());

  // A clip that fails to load leaves the source in the scene without a clip, and playOnAwake then
  // starts nothing.
  auto* broken = tr::FindObject("broken")->GetComponent<tr::AudioSource>();
  EXPECT_EQ(broken->clip(), nullptr);
  EXPECT_FALSE(broken->isPlaying());
  EXPECT_EQ(log.Count("sound/nowhere"), 1);
}

TEST(ClipFromSamples, ChecksItsShape) {
  // The refusals below are expected, so they are kept off stderr; the capture still counts them.
  tr::Log::SetStderr(false);
  tr::LogCapture log;
  auto stereo = AudioClip::FromSamples("made", std::vector<std::int16_t>(2 * 441), 2, 44100);
  ASSERT_NE(stereo, nullptr);
  // A frame is one sample per channel: 882 samples in stereo are 441 frames, or 0.01 s at 44100
  // Hz.
  EXPECT_EQ(stereo->sampleFrames(), 441);
  EXPECT_FLOAT_EQ(stereo->length(), 0.01f);

  struct Bad {
    size_t samples;
    int channels;
    int frequency;
  };
  // In turn: 3 samples do not fill whole stereo frames, no channels at all, three channels even
  // though 6 samples divide evenly, and a rate of zero. Each is refused with one log line.
  for (const Bad& b : {Bad{3, 2, 44100}, Bad{4, 0, 44100}, Bad{6, 3, 44100}, Bad{4, 1, 0}}) {
    SCOPED_TRACE(std::to_string(b.samples) + " samples, " + std::to_string(b.channels) + " channels, " +
                 std::to_string(b.frequency) + " Hz");
    EXPECT_EQ(AudioClip::FromSamples("bad", std::vector<std::int16_t>(b.samples), b.channels, b.frequency),
              nullptr);
  }
  EXPECT_EQ(log.Count("audio clip \"bad\""), 4);
  tr::Log::SetStderr(true);
}

// ---- the second asset root ----

TEST(GeneratedRoot, IsConsultedOnlyForWhatTheMainRootLacks) {
  TempDir main("main"), generated("generated");
  main.Write("data/shared.txt", "authored");
  generated.Write("data/shared.txt", "generated");
  generated.Write("sound/only.txt", "made at build time");
  Assets::SetRoot(main.path());
  Assets::AddGeneratedRoot(generated.path());
  Assets::AddGeneratedRoot(generated.path());  // twice is once

  // Both roots have this file, and the main root wins.
  EXPECT_EQ(*Assets::ReadText("data/shared.txt").value, "authored");
  EXPECT_EQ(*Assets::ReadText("sound/only.txt").value, "made at build time");
  EXPECT_TRUE(Assets::Exists("sound/only.txt"));
  EXPECT_EQ(Assets::Resolve("sound/only.txt"), generated.path() / "sound/only.txt");
  EXPECT_FALSE(Assets::Exists("sound/none.txt"));
  EXPECT_EQ(Assets::Resolve("sound/none.txt"), main.path() / "sound/none.txt");  // errors name the main root

  // Generated roots are shared by the process as well, so they are removed here along with the
  // main root.
  Assets::ClearGeneratedRoots();
  EXPECT_FALSE(Assets::Exists("sound/only.txt"));
  Assets::SetRoot({});
}

// ---- the synthesised clips ----

// Every clip name the game asks for.
const char* const GAME_CLIPS[] = {
    "click",           "back",
    "choose",          "but_buy",
    "quest_complete",  "fon",
    "atch_mag_empty",  "atch_mount_01",
    "atch_mount_02",   "wp_01_shot",
    "wp_02_shot",      "wp_03_shot",
    "wp_04_shot",      "wp_05_shot",
    "wp_06_shot",      "wp_07_shot",
    "wp_08_shot",      "pist_silencer",
    "smg_silencer",    "rif_silencer",
    "pist_magout",     "pist_magin",
    "pist_slider",     "smg_magout",
    "smg_magin",       "smg_slider",
    "rif_magout",      "rif_magin",
    "rif_slider",      "impact_01",
    "impact_02",       "impact_03",
    "impact_glass_02", "impact_glass_03",
    "impact_metal_01", "impact_metal_02",
    "impact_metal_03", "impact_wood_01",
    "impact_wood_02",  "impact_wood_03",
};

// The main root is an empty directory, so a clip that loads can only have come from the generated
// root.
class GeneratedClips : public AudioFixture {
 protected:
  GeneratedClips() {
    Assets::SetRoot(empty.path());
    Assets::AddGeneratedRoot(TENRING_GENERATED_ASSETS);
  }
  ~GeneratedClips() override { Assets::SetRoot({}); }
  TempDir empty{"no-sounds"};
};

TEST_F(GeneratedClips, EveryClipTheGameAsksForIsBuiltAudibleAndUnclipped) {
  // Keyed by the samples themselves, so two names with identical sound collide.
  std::map<std::vector<std::int16_t>, std::string> seen;
  for (const char* name : GAME_CLIPS) {
    SCOPED_TRACE(name);
    auto clip = AudioClip::Load(std::string("sound/") + name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_GT(clip->length(), 0.03f);
    EXPECT_LT(clip->length(), 10.f);
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits. The peak must
    // lie between 6553, a fifth of full scale, and 32767.
    for (auto s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32767 / 5) << "too quiet to hear";
    EXPECT_LT(peak, 32767) << "clipped";
    // Summed as double, since the squares of a few loud samples already exceed a 32-bit integer.
    // The RMS floor of about 328 rejects a clip with a single peak and near silence around it.
    double sum = 0;
    for (auto v : clip->Samples()) sum += static_cast<double>(v) * v;
    const double rms = std::sqrt(sum / static_cast<double>(clip->Samples().size()));
    EXPECT_GT(rms, 32767.0 / 100) << "a click and nothing else";
    // On a collision emplace keeps the first entry and returns it, so the message can name the
    // clip that was copied.
    auto [it, fresh] = seen.emplace(clip->Samples(), name);
    EXPECT_TRUE(fresh) << "a copy of " << it->second;
    // Every one-shot fades to silence, so cutting or restarting it never clicks.
    if (std::string(name) != "fon") {
      EXPECT_LT(std::abs(clip->Samples().back()), 64);
    }
  }
}

TEST_F(GeneratedClips, TheBackgroundLoopHasNoSeamAndPlaysOnLooped) {
  auto fon = AudioClip::Load("sound/fon");
  ASSERT_NE(fon, nullptr);
  EXPECT_GE(fon->length(), 4.f);
  const auto& s = fon->Samples();
  // In a loop the first sample follows the last, so a jump between them is heard as a click. The
  // limit is 655, about 2% of full scale.
  EXPECT_LT(std::abs(s.back() - s.front()), 32767 / 50);

  auto* source = Speaker(fon);
  source->SetLoop(true);
  source->Play();
  // The limit is 128 frames per second of clip, at least 512 for 4 s; -1 means the source was
  // still playing when it ran out.
  EXPECT_EQ(FramesUntilStopped(*source, static_cast<int>(fon->length() * 64 * 2)), -1);
}

}  // namespace
