/*
 * Turns tween progress into an eased fraction, with one closed formula per Ease value, and gives
 * each value a printable name. Evaluate settles both ends first, so the formulas and helpers above
 * it only see t strictly between 0 and 1. The in-out power curves, the bounces and the flashes
 * share those helpers, mostly by reshaping t before the call or mirroring the result. No state is
 * kept between calls, and results are not clamped: the elastic curves leave the 0 to 1 range.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace tr {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK_INOUT = BACK_OVERSHOOT * 1.525f;
constexpr float ELASTIC_STEP = 2.f * PI / 3.f;         // period 0.3 over ten units of time
constexpr float ELASTIC_INOUT_STEP = 2.f * PI / 4.5f;  // period 0.45

// Four parabolas, each shifted to its own centre and lifted so that its edges reach 1. N is D
// squared, so the first arc hits 1 at t = 1/D. For t = 0.5 the second arc applies: t becomes about
// -0.045 and the result is 0.765625.
float OutBounce(float t) {
  constexpr float N = 7.5625f;
  constexpr float D = 2.75f;
  if (t < 1.f / D) return N * t * t;
  if (t < 2.f / D) {
    t -= 1.5f / D;
    return N * t * t + 0.75f;
  }
  if (t < 2.5f / D) {
    t -= 2.25f / D;
    return N * t * t + 0.9375f;
  }
  t -= 2.625f / D;
  return N * t * t + 0.984375f;
}

// A triangle wave that rises on even flashes and falls on odd ones.
float FlashWave(float t) {
  float scaled = t * static_cast<float>(FLASH_COUNT);
  float step = std::floor(scaled);
  float local = scaled - step;
  // Falling flashes start at the 1 where the rising ones end, so the wave has no jumps: scaled
  // 2.25 gives 0.25 and 3.25 gives 0.75.
  return static_cast<int>(step) % 2 == 0 ? local : 1.f - local;
}

// The second half is the first one mirrored, and the factor makes them meet at 0.5: for power 3, 4
// * 0.125 = 0.5.
float InOutPower(float t, float power) {
  return t < 0.5f ? std::pow(2.f, power - 1.f) * std::pow(t, power)
                  : 1.f - std::pow(-2.f * t + 2.f, power) / 2.f;
}

}  // namespace

// The negated comparison also catches NaN, which yields 0.
float Evaluate(Ease ease, float t) {
  // Exact ends: a finished tween lands on its end value, not a rounding error away from it.
  if (!(t > 0.f)) return 0.f;
  // Beyond 1 the circular curves would take the root of a negative number.
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.f - std::cos(t * PI / 2.f);
    case Ease::OutSine:
      return std::sin(t * PI / 2.f);
    case Ease::InOutSine:
      return -(std::cos(PI * t) - 1.f) / 2.f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad:
      return InOutPower(t, 2.f);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InOutCubic:
      return InOutPower(t, 3.f);
    case Ease::InQuart:
      return std::pow(t, 4.f);
    case Ease::OutQuart:
      return 1.f - std::pow(1.f - t, 4.f);
    case Ease::InOutQuart:
      return InOutPower(t, 4.f);
    case Ease::InQuint:
      return std::pow(t, 5.f);
    case Ease::OutQuint:
      return 1.f - std::pow(1.f - t, 5.f);
    case Ease::InOutQuint:
      return InOutPower(t, 5.f);
    case Ease::InExpo:
      // At t = 0 this would give 2^-10, about 0.001, so the exact start depends on the early
      // return.
      return std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo:
      return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::InCirc:
      return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                      : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) / 2.f;
    case Ease::InElastic:
      return -std::pow(2.f, 10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * ELASTIC_STEP);
    case Ease::OutElastic:
      // Overshoots early: t = 0.15 puts the sine at its peak and gives about 1.354.
      return std::pow(2.f, -10.f * t) * std::sin((10.f * t - 0.75f) * ELASTIC_STEP) + 1.f;
    case Ease::InOutElastic:
      return t < 0.5f
                 ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * ELASTIC_INOUT_STEP)) /
                       2.f
                 : std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * ELASTIC_INOUT_STEP) /
                           2.f +
                       1.f;
    case Ease::InBack:
      return (BACK_OVERSHOOT + 1.f) * t * t * t - BACK_OVERSHOOT * t * t;
    case Ease::OutBack: {
      float u = t - 1.f;
      return 1.f + (BACK_OVERSHOOT + 1.f) * u * u * u + BACK_OVERSHOOT * u * u;
    }
    case Ease::InOutBack:
      // Both halves equal 0.5 at the midpoint whatever BACK_INOUT is, because it cancels out
      // there.
      return t < 0.5f ? (4.f * t * t * ((BACK_INOUT + 1.f) * 2.f * t - BACK_INOUT)) / 2.f
                      : (std::pow(2.f * t - 2.f, 2.f) * ((BACK_INOUT + 1.f) * (2.f * t - 2.f) + BACK_INOUT) +
                         2.f) /
                            2.f;
    case Ease::InBounce:
      return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Two half-size bounces joined at 0.5, the first one mirrored: t = 0.25 gives (1 - 0.765625)
      // / 2, about 0.117.
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    case Ease::Flash:
      return FlashWave(t);
    case Ease::InFlash:
      // Squaring t stretches the early flashes and crowds the later ones together.
      return FlashWave(t * t);
    case Ease::OutFlash:
      return FlashWave(1.f - (1.f - t) * (1.f - t));
    case Ease::InOutFlash:
      return FlashWave(InOutPower(t, 2.f));
  }
  // Reached only by a value that matches no case; it then eases linearly.
  return t;
}

const char* EaseName(Ease ease) {
  // Indexed by the numeric value of the enum, so the order here must follow it.
  static constexpr const char* NAMES[] = {
      "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
      "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
      "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
      "InBounce",  "OutBounce",  "InOutBounce", "Flash",        "InFlash",   "OutFlash",   "InOutFlash",
  };
  // As unsigned, a negative value becomes huge, so one comparison rejects both directions.
  auto index = static_cast<unsigned>(ease);
  return index < std::size(NAMES) ? NAMES[index] : "Unknown";
}

}  // namespace tr
