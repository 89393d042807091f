// Writes every clip of the sound bank as a 16-bit mono WAV file into the folder given.
#include <cstdio>
#include <filesystem>

#include "tools/synth/SoundBank.h"
#include "tools/synth/WavFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  std::error_code ec;
  // A folder that already exists is no error, and the error_code overload reports a failure
  // without throwing.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  for (const auto& entry : tr::synth::SoundBank::All()) {
    // A new generator for each clip, so the noise one clip draws cannot shift the noise of the
    // next.
    tr::synth::Noise noise(tr::synth::SoundBank::SeedOf(entry.name));
    const auto pcm = entry.make(noise).ToPcm16();
    // The first failure ends the run; files written before it stay.
    if (auto error = tr::synth::WriteWav(folder / (entry.name + ".wav"), pcm, tr::synth::Signal::RATE);
        !error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
