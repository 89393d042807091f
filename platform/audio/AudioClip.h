#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

class AudioDevice;

// Sampled sound: 16-bit PCM, interleaved, mono or stereo. Immutable once made; shared by every
// source that plays it. Clips loaded by path are cached for the rest of the run.
class AudioClip {
 public:
  static constexpr int MAX_CHANNELS = 2;  // wider files are mixed down to mono

  // A clip by resource path: "sound/click" reads <asset root>/sound/click.wav, else .ogg (a path
  // that already names its extension is read as it is). A missing or unreadable file logs its
  // path once and gives nullptr; asking again gives nullptr quietly.
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  // A clip made in code. channels 1 or 2, frequency in Hz, samples.size() a multiple of channels;
  // anything else logs an error and gives nullptr.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                int channels, int frequency);
  // Whether Load(path) would find a clip: one registered under the path, or a file it reads (the
  // file is not read, so an unreadable one still counts).
  static bool Exists(std::string_view path);
  // Makes Load(path) answer with clip (nullptr forgets the path), whatever the asset root.
  static void Register(std::string path, std::shared_ptr<AudioClip> clip);
  static void ClearCache();

 private:
  struct Token {};

 public:
  // Only Load and FromSamples make clips (the token keeps this constructor theirs).
  AudioClip(Token, std::string name, std::vector<std::int16_t> samples, int channels, int frequency);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return clipName; }  // the resource path, or the given name
  float length() const { return static_cast<float>(frames) / static_cast<float>(rate); }  // seconds
  int channels() const { return channelCount; }
  int frequency() const { return rate; }
  std::int64_t sampleFrames() const { return frames; }
  const std::vector<std::int16_t>& Samples() const { return data; }

 private:
  friend class AudioDevice;

  std::string clipName;
  std::vector<std::int16_t> data;
  int channelCount = 1;
  int rate = 44100;
  std::int64_t frames = 0;
  // The device's copy of the samples (an OpenAL buffer), made on first play.
  AudioDevice* uploadedTo = nullptr;
  unsigned buffer = 0;
};

}  // namespace tr
