#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tr::synth {

// Writes 16-bit PCM mono as a canonical RIFF/WAVE file. Returns an error text, empty on success.
std::string WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int rate);

}  // namespace tr::synth
