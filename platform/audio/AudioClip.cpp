#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <optional>
#include <unordered_map>

#include <sndfile.h>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/res/Assets.h"

namespace tr {
namespace fs = std::filesystem;
namespace {

// A file longer than this is refused rather than read whole into memory.
constexpr std::int64_t MAX_FRAMES = std::int64_t{600} * 192000;

struct CacheEntry {
  std::shared_ptr<AudioClip> clip;  // null: looked for and not found (logged already)
  fs::path root;                    // the asset root it was found under
  bool registered = false;          // given in code: valid whatever the root
};

std::unordered_map<std::string, CacheEntry>& Cache() {
  static std::unordered_map<std::string, CacheEntry> cache;
  return cache;
}

// The asset path a clip's resource path reads: the path itself when it names its extension, else
// the .wav, else the .ogg beside it; nothing when none exists.
std::optional<std::string> FileOf(const std::string& key) {
  std::vector<std::string> candidates;
  if (fs::path(key).has_extension()) candidates.push_back(key);
  candidates.push_back(key + ".wav");
  candidates.push_back(key + ".ogg");
  for (auto& candidate : candidates)
    if (Assets::Exists(candidate)) return std::move(candidate);
  return std::nullopt;
}

struct SndFile {
  SNDFILE* file = nullptr;
  ~SndFile() {
    if (file) sf_close(file);
  }
};

// Reads a whole file as 16-bit PCM; on failure returns nullptr and logs why, naming the file.
std::shared_ptr<AudioClip> ReadFile(const std::string& path, const fs::path& file) {
  SF_INFO info{};
  SndFile in{sf_open(file.c_str(), SFM_READ, &info)};
  if (!in.file) {
    LogWarning("cannot read sound clip " + path + " (" + file.string() + "): " + sf_strerror(nullptr));
    return nullptr;
  }
  if (info.channels < 1 || info.samplerate < 1 || info.frames < 0 || info.frames > MAX_FRAMES) {
    LogWarning("cannot read sound clip " + path + " (" + file.string() + "): expected 1 or 2 channels at a " +
               "positive sample rate and at most " + std::to_string(MAX_FRAMES) + " frames");
    return nullptr;
  }
  const auto channels = static_cast<size_t>(info.channels);
  std::vector<std::int16_t> interleaved(static_cast<size_t>(info.frames) * channels);
  sf_count_t read = sf_readf_short(in.file, interleaved.data(), info.frames);
  if (read < 0) read = 0;
  interleaved.resize(static_cast<size_t>(read) * channels);  // a truncated file plays what it has

  int outChannels = info.channels;
  if (info.channels > AudioClip::MAX_CHANNELS) {
    // Surround files are rare in a sound folder; averaging keeps them audible.
    std::vector<std::int16_t> mono(static_cast<size_t>(read));
    for (size_t i = 0; i < mono.size(); ++i) {
      int sum = 0;
      for (size_t c = 0; c < channels; ++c) sum += interleaved[i * channels + c];
      mono[i] = static_cast<std::int16_t>(sum / info.channels);
    }
    interleaved = std::move(mono);
    outChannels = 1;
  }
  return AudioClip::FromSamples(path, std::move(interleaved), outChannels, info.samplerate);
}

}  // namespace

AudioClip::AudioClip(Token, std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : clipName(std::move(name)),
      data(std::move(samples)),
      channelCount(channels),
      rate(frequency),
      frames(static_cast<std::int64_t>(data.size()) / channels) {}

AudioClip::~AudioClip() {
  if (uploadedTo) uploadedTo->ForgetClip(*this);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                  int channels, int frequency) {
  if (channels < 1 || channels > MAX_CHANNELS || frequency < 1 ||
      samples.size() % static_cast<size_t>(channels)) {
    LogError("audio clip \"" + name +
             "\": expected 1 or 2 channels, a positive frequency and whole frames (got " +
             std::to_string(channels) + " channels, " + std::to_string(frequency) + " Hz, " +
             std::to_string(samples.size()) + " samples)");
    return nullptr;
  }
  return std::make_shared<AudioClip>(Token{}, std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  auto& cache = Cache();
  const std::string key(path);
  if (auto it = cache.find(key); it != cache.end()) {
    // A test or tool that moves the asset root must not get the old root's clip.
    if (it->second.registered || it->second.root == Assets::Root()) return it->second.clip;
  }
  std::shared_ptr<AudioClip> clip;
  const std::optional<std::string> file = FileOf(key);
  if (file)
    clip = ReadFile(key, Assets::Resolve(*file));
  else
    LogWarning("sound clip not found: " + key + " (looked for " + Assets::Resolve(key + ".wav").string() +
               " and .ogg)");
  cache[key] = CacheEntry{clip, Assets::Root(), false};
  return clip;
}

bool AudioClip::Exists(std::string_view path) {
  const std::string key(path);
  if (auto it = Cache().find(key); it != Cache().end() && it->second.registered) return true;
  return FileOf(key).has_value();
}

void AudioClip::Register(std::string path, std::shared_ptr<AudioClip> clip) {
  if (!clip) {
    Cache().erase(path);
    return;
  }
  Cache()[std::move(path)] = CacheEntry{std::move(clip), {}, true};
}

void AudioClip::ClearCache() {
  Cache().clear();
}

}  // namespace tr
