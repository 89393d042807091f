/*
 * Draws numbers from one shared 64-bit generator, or from a queue of scripted unit values while
 * that holds any. Float draws go through NextUnit; integer draws do so only when scripted.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace tr {

void Random::Seed(std::uint64_t seed) {
  engine.seed(seed);
}

float Random::NextUnit() {
  if (!script.empty()) {
    float u = std::clamp(script.front(), 0.f, 1.f);
    script.pop_front();
    return u;
  }
  // 24 random bits over 2^24 - 1 steps, so that both 0 and 1 can come out.
  constexpr std::uint32_t STEPS = (1u << 24) - 1u;
  // The shift keeps the top 24 bits, which a float holds exactly.
  return static_cast<float>(engine() >> 40) / static_cast<float>(STEPS);
}

float Random::Value() {
  return NextUnit();
}

float Random::Range(float min, float max) {
  return min + NextUnit() * (max - min);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, as max - min can overflow an int.
  const std::int64_t n = static_cast<std::int64_t>(max) - min;
  if (!script.empty()) {
    auto k = static_cast<std::int64_t>(std::floor(NextUnit() * static_cast<float>(n)));
    // For Range(0, 4), u = 0.5 gives 2, and u = 1 gives 4, cut to 3.
    return static_cast<int>(min + std::min(k, n - 1));
  }
  std::uniform_int_distribution<std::int64_t> dist(0, n - 1);
  return static_cast<int>(min + dist(engine));
}

void Random::Script(std::initializer_list<float> units) {
  script.insert(script.end(), units);
}
void Random::ClearScript() {
  script.clear();
}
bool Random::Scripted() {
  return !script.empty();
}

}  // namespace tr
