#pragma once
#include <cstdint>

namespace tr::rx {

// Which time a timer counts. SCALED follows tr::Time::time() and stops while the time scale is 0;
// REAL follows tr::Time::unscaledTime() (the capped real frame time) and never stops.
enum class Clock : std::uint8_t { SCALED, REAL };

// The two places in a frame where frame-driven streams run: UPDATE is the timer phase (after the
// components' OnUpdate), AFTER_UPDATE is the phase of OnLateUpdate.
enum class FramePhase : std::uint8_t { UPDATE, AFTER_UPDATE };

}  // namespace tr::rx
