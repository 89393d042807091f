#pragma once
#include <cstdint>

#include "platform/rx/Observable.h"
#include "platform/rx/detail/TimerSources.h"

// Streams made by the frame loop. Seconds count on the given clock (scaled by default: a time
// scale of 0 stops them). A first due time of 0 (or less) fires during Subscribe ("one tick at
// once"); every later tick fires in the timer phase of the first frame at or after its due time,
// at most once per frame per timer. Periodic due times lie on their own grid (first due + n x
// period), so a period that does not divide the frame time keeps its rate over a long run.
namespace tr::rx {

// The frame count, once per frame in the timer phase, from the next run of that phase.
inline Observable<std::int64_t> EveryUpdate() {
  return Observable<std::int64_t>(
      RcPtr<ObservableSource<std::int64_t>>(new detail::EveryFrameSource(FramePhase::UPDATE)));
}
// The frame count, once per frame in the after-update phase.
inline Observable<std::int64_t> EveryAfterUpdate() {
  return Observable<std::int64_t>(
      RcPtr<ObservableSource<std::int64_t>>(new detail::EveryFrameSource(FramePhase::AFTER_UPDATE)));
}
inline Observable<std::int64_t> EveryLateUpdate() {
  return EveryAfterUpdate();
}

// One tick (0) after due seconds, then completion.
inline Observable<std::int64_t> Timer(double due, Clock clock = Clock::SCALED) {
  return Observable<std::int64_t>(RcPtr<ObservableSource<std::int64_t>>(
      new detail::TimerSource(due, 0.0, false, detail::QueueOf(clock))));
}
// Ticks 0, 1, 2, ... : the first after due seconds, then every period seconds.
inline Observable<std::int64_t> Timer(double due, double period, Clock clock = Clock::SCALED) {
  return Observable<std::int64_t>(RcPtr<ObservableSource<std::int64_t>>(
      new detail::TimerSource(due, period, true, detail::QueueOf(clock))));
}
// Ticks every period seconds, the first one period after subscribing.
inline Observable<std::int64_t> Interval(double period, Clock clock = Clock::SCALED) {
  return Timer(period, period, clock);
}

// One tick after frames frames, in phase; 0 fires during Subscribe.
inline Observable<std::int64_t> TimerFrame(int frames, FramePhase phase = FramePhase::UPDATE) {
  return Observable<std::int64_t>(RcPtr<ObservableSource<std::int64_t>>(
      new detail::TimerSource(static_cast<double>(frames), 0.0, false, detail::QueueOf(phase))));
}
// A tick every frames frames (at least 1), in phase.
inline Observable<std::int64_t> IntervalFrame(int frames, FramePhase phase = FramePhase::UPDATE) {
  const double period = frames < 1 ? 1.0 : static_cast<double>(frames);
  return Observable<std::int64_t>(RcPtr<ObservableSource<std::int64_t>>(
      new detail::TimerSource(period, period, true, detail::QueueOf(phase))));
}

}  // namespace tr::rx
