#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tr::synth {

// A deterministic noise source (xorshift64*): the same seed gives the same sound on every build.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  float Next() {  // uniform in [-1, 1]
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const std::uint64_t x = state * 0x2545F4914F6CDD1Dull;
    return static_cast<float>(static_cast<double>(x >> 40) / static_cast<double>(1ull << 23) - 1.0);
  }
  float Range(float lo, float hi) { return lo + (Next() * 0.5f + 0.5f) * (hi - lo); }

 private:
  std::uint64_t state;
};

// How a layer swells and dies away: a linear rise over `attack`, then an exponential fall with
// time constant `decay` (seconds), both counted from the layer's start.
struct Envelope {
  double attack = 0.001;
  double decay = 0.1;
  double Gain(double t) const;
};

// A mono sound being built, at RATE samples per second, as a sum of layers and filters.
class Signal {
 public:
  static constexpr int RATE = 44100;

  explicit Signal(double seconds);

  std::size_t size() const { return data.size(); }
  double Seconds() const { return static_cast<double>(data.size()) / RATE; }
  const std::vector<float>& Samples() const { return data; }

  // Adds white noise from `start` seconds, shaped by env.
  Signal& AddNoise(Noise& noise, float amplitude, double start, Envelope env);
  // Adds a sine whose frequency glides exponentially from f0 to f1 over `glide` seconds.
  Signal& AddTone(double f0, double f1, double glide, float amplitude, double start, Envelope env);
  // Adds another signal from `start` seconds, scaled by gain.
  Signal& Add(const Signal& other, double start, float gain);

  Signal& LowPass(double hz);             // one pole, 6 dB per octave
  Signal& HighPass(double hz);            // one pole
  Signal& BandPass(double hz, double q);  // two-pole resonator (constant peak gain)
  Signal& Drive(float amount);            // soft saturation: louder body, rounded peaks
  // Slow swelling of the level: gain 1 - depth/2 * (1 - cos) at `hz`.
  Signal& Tremolo(double hz, float depth);
  Signal& Normalise(float peak);
  Signal& FadeOut(double seconds);  // ends at silence, so a clip never ends on a click
  // Folds the last `seconds` over the beginning so the sound loops without a seam; shortens it.
  Signal& MakeLoop(double seconds);

  std::vector<std::int16_t> ToPcm16() const;

 private:
  std::vector<float> data;
};

}  // namespace tr::synth
