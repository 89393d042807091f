/*
 * Builds mono sounds in memory from enveloped noise and sine layers, then shapes them with
 * filters, level changes and fades. Each building step edits the one sample buffer and returns the
 * signal itself, so calls chain and their order matters: a filter acts on whatever has been added
 * so far. Only MakeLoop changes the length after construction. Samples may pass 1 while layers
 * pile up; Normalise scales them to a chosen peak, and ToPcm16 clips what is still outside the
 * range before converting.
 */
#include "tools/synth/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tr::synth {
namespace {
constexpr double TAU = 2.0 * std::numbers::pi;
size_t ToIndex(double seconds) {
  return static_cast<size_t>(std::max(0.0, seconds) * Signal::RATE);
}
}  // namespace

double Envelope::Gain(double t) const {
  if (t < 0.0) return 0.0;
  // A zero attack never reaches this division: the gain then starts at 1 and only falls.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

Signal::Signal(double seconds) : data(ToIndex(seconds), 0.f) {}

Signal& Signal::AddNoise(Noise& noise, float amplitude, double start, Envelope env) {
  // The index is rounded down, so the first sample can lie just before start; its t is then
  // negative and Gain returns 0.
  for (size_t i = ToIndex(start); i < data.size(); ++i) {
    const double t = static_cast<double>(i) / RATE - start;
    data[i] += static_cast<float>(amplitude * env.Gain(t)) * noise.Next();
  }
  return *this;
}

Signal& Signal::AddTone(double f0, double f1, double glide, float amplitude, double start, Envelope env) {
  double phase = 0.0;
  for (size_t i = ToIndex(start); i < data.size(); ++i) {
    const double t = static_cast<double>(i) / RATE - start;
    const double k = glide > 0.0 ? std::min(t / glide, 1.0) : 1.0;
    const double f = f0 * std::pow(f1 / f0, k);
    // Phase is summed sample by sample because the frequency moves. Halfway through a glide from
    // 150 to 40 Hz, f is their geometric mean, about 77 Hz. f0 must not be zero.
    phase += TAU * f / RATE;
    data[i] += static_cast<float>(amplitude * env.Gain(t) * std::sin(phase));
  }
  return *this;
}

Signal& Signal::Add(const Signal& other, double start, float gain) {
  const size_t from = ToIndex(start);
  for (size_t i = 0; i < other.data.size() && from + i < data.size(); ++i)
    data[from + i] += gain * other.data[i];
  return *this;
}

Signal& Signal::LowPass(double hz) {
  const float a = static_cast<float>(1.0 - std::exp(-TAU * hz / RATE));
  float y = 0.f;
  for (auto& x : data) x = y += a * (x - y);
  return *this;
}

Signal& Signal::HighPass(double hz) {
  const float a = static_cast<float>(1.0 - std::exp(-TAU * hz / RATE));
  float low = 0.f;
  for (auto& x : data) {
    low += a * (x - low);
    x -= low;
  }
  return *this;
}

Signal& Signal::BandPass(double hz, double q) {
  // RBJ band-pass, 0 dB peak.
  const double w = TAU * hz / RATE;
  const double alpha = std::sin(w) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (auto& s : data) {
    const double x = s;
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    s = static_cast<float>(y);
  }
  return *this;
}

Signal& Signal::Drive(float amount) {
  // Dividing by this keeps an input of 1 at exactly 1; amount must not be zero.
  const float norm = std::tanh(amount);
  for (auto& x : data) x = std::tanh(amount * x) / norm;
  return *this;
}

Signal& Signal::Tremolo(double hz, float depth) {
  for (size_t i = 0; i < data.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    data[i] *= static_cast<float>(1.0 - depth * 0.5 * (1.0 - std::cos(TAU * hz * t)));
  }
  return *this;
}

Signal& Signal::Normalise(float peak) {
  float top = 0.f;
  for (float x : data) top = std::max(top, std::abs(x));
  if (top > 0.f)
    for (auto& x : data) x *= peak / top;
  return *this;
}

Signal& Signal::FadeOut(double seconds) {
  const size_t n = std::min(ToIndex(seconds), data.size());
  for (size_t i = 0; i < n; ++i) data[data.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
  return *this;
}

Signal& Signal::MakeLoop(double seconds) {
  // At most half the length, so that head and tail do not overlap. The new first sample is almost
  // purely the tail's first one, which used to follow the new last sample, and so the seam is
  // continuous.
  const size_t n = std::min(ToIndex(seconds), data.size() / 2);
  const size_t body = data.size() - n;
  for (size_t i = 0; i < n; ++i) {
    // Equal-power crossfade: the tail fades out over the head fading in.
    const double k = (static_cast<double>(i) + 0.5) / static_cast<double>(n);
    data[i] = static_cast<float>(data[i] * std::sin(k * std::numbers::pi / 2) +
                                 data[body + i] * std::cos(k * std::numbers::pi / 2));
  }
  data.resize(body);
  return *this;
}

std::vector<std::int16_t> Signal::ToPcm16() const {
  std::vector<std::int16_t> out(data.size());
  for (size_t i = 0; i < data.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(data[i], -1.f, 1.f) * 32767.f));
  return out;
}

}  // namespace tr::synth
