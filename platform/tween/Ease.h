#pragma once

namespace tr {

// Easing curves: map the normalised time of a tween (0 to 1) to its progress (0 at the start, 1 at
// the end; Back and Elastic overshoot in between). The In, Out and InOut forms are the classic
// Penner curves; Back overshoots by 1.70158, Elastic uses a period of 0.3 (0.45 for InOut).
// Flash goes back and forth three times (up, down, up) so it still ends on the end value; its In
// and Out forms speed the flashes up or slow them down.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;
inline constexpr float BACK_OVERSHOOT = 1.70158f;
inline constexpr int FLASH_COUNT = 3;

// Progress of the curve at t; t is clamped to [0, 1], and 0 and 1 map exactly to 0 and 1.
float Evaluate(Ease ease, float t);

// The curve's name as written in this header ("OutQuad"), for logs and authored data.
const char* EaseName(Ease ease);

}  // namespace tr
