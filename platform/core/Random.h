#pragma once
#include <cstdint>
#include <deque>
#include <random>

namespace tr {

// The engine-wide random generator. A uniform float draw includes both bounds; an integer draw
// Range(min, max) yields [min, max). Tests seed it or script the unit values it draws from.
class Random {
 public:
  static void Seed(std::uint64_t seed);

  // Uniform in [0, 1], both bounds included.
  static float Value();
  // Uniform float in [min, max], both bounds included.
  static float Range(float min, float max);
  // Uniform integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);

  // Scripted source: each draw consumes one unit value u in [0, 1] instead of the generator.
  // A float draw maps u to min + u * (max - min); an integer draw to min + floor(u * n), with u = 1
  // giving the last value. When the script runs out, the generator takes over again.
  static void Script(std::initializer_list<float> units);
  static void ClearScript();
  static bool Scripted();

 private:
  static float NextUnit();
  static inline std::mt19937_64 engine{0x7e9a1f5u};
  static inline std::deque<float> script;
};

}  // namespace tr
