/*
 * Writes the samples behind a fixed 44-byte header, putting out each number lowest byte first,
 * whatever the byte order of the host.
 */
#include "tools/synth/WavFile.h"

#include <fstream>

namespace tr::synth {
namespace {
void Put32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.write(b, 4);
}
void Put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
}  // namespace

std::string WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int rate) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot write " + file.string();
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // This size counts what follows it: 36 more header bytes plus the samples, so 1000 samples take
  // 2000 bytes and give 2036.
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  // Closing flushes the buffer, so a write that fails only then still shows in the test below.
  out.close();
  if (!out) return "cannot write " + file.string();
  return {};
}

}  // namespace tr::synth
