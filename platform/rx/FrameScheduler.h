#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/rx/Clock.h"
#include "platform/rx/ScheduledItem.h"

namespace tr::rx {

// The timer queues a scheduled item can wait in. Time queues are keyed in seconds of their clock,
// frame queues in frame counts.
enum class TimerQueue : std::uint8_t { SCALED, REAL, UPDATE_FRAMES, AFTER_UPDATE_FRAMES };

// Drives every frame-driven stream: timers, throttles, samples, delays and per-frame sources.
// The engine calls the two phases each frame after it has advanced tr::Time:
//
//   RunTimerPhase():      due scaled timers, then due real-time timers (each queue in due-time order,
//                         ties in scheduling order), then per-frame UPDATE streams in subscription
//                         order, then frame-count delays of the UPDATE phase.
//   RunAfterUpdatePhase(): per-frame AFTER_UPDATE streams, then frame-count delays of that phase.
//
// A timer fires in the first phase run whose clock is at or past its due time (within a
// microsecond, so float frame deltas do not push a tick a frame late), at most once per frame.
// Periodic items keep their due times on their own grid (see NextPeriodicDue).
// Something scheduled or subscribed while a phase runs and already due fires in that run, except
// per-frame streams, which start with the next run. Main thread only.
class FrameScheduler {
 public:
  static FrameScheduler& Get();

  FrameScheduler() = default;
  FrameScheduler(const FrameScheduler&) = delete;
  FrameScheduler& operator=(const FrameScheduler&) = delete;
  ~FrameScheduler();

  void RunTimerPhase();
  void RunAfterUpdatePhase();
  // Engine shutdown or test reset: every subscription with something scheduled here ends, silently.
  void Clear();

  // For sources and operators. Schedule replaces an item's pending due time, if any.
  void Schedule(ScheduledItem& item, TimerQueue queue, double due);
  void Unschedule(ScheduledItem& item);
  void AddEveryFrame(ScheduledItem& item, FramePhase phase);
  // Fires an item now, inside a subscription ("one tick at once"); counts as this frame's firing.
  static void FireNow(ScheduledItem& item);
  // The current key of a queue: seconds of its clock, or the frame count.
  static double Now(TimerQueue queue);
  // The due time after `due` of a periodic item that has just fired: on its own grid (due +
  // period), so intervals are not rounded up to whole frames and a burst keeps its rate. When the
  // grid has fallen a whole frame behind (a period shorter than the frame), it restarts from now:
  // at most one tick per frame, and no debt to pay back in a burst later.
  static double NextPeriodicDue(TimerQueue queue, double due, double period);

  // Items waiting (timers with a due time, per-frame streams that have not ended).
  std::size_t PendingCount() const;

 private:
  friend class ScheduledItem;

  static constexpr double DUE_TOLERANCE = 1e-6;
  static constexpr std::size_t QUEUE_COUNT = 4;
  static constexpr std::size_t MIN_STALE_TO_COMPACT = 64;

  struct HeapEntry {
    double due;
    std::uint64_t seq;
    std::uint32_t generation;
    ScheduledItem* item;  // holds one reference
  };
  struct Queue {
    std::vector<HeapEntry> heap;
    std::size_t stale = 0;  // entries whose item was disposed or rescheduled
  };
  struct EveryFrameList {
    std::vector<ScheduledItem*> items;  // each holds one reference
    bool dirty = false;
  };

  static bool IsLive(const HeapEntry& entry) {
    const ScheduledItem& item = *entry.item;
    return item.pending && !item.IsDisposed() && entry.generation == item.generation;
  }
  void RunQueue(TimerQueue which);
  void RunEveryFrame(FramePhase phase);
  void ItemDisposed(ScheduledItem& item);
  void CompactQueue(Queue& queue);
  void CompactEveryFrame(EveryFrameList& list);
  void Push(Queue& queue, HeapEntry entry);

  std::array<Queue, QUEUE_COUNT> queues;
  std::array<EveryFrameList, 2> everyFrame;
  std::vector<HeapEntry> deferred;  // fired this frame already; back into the heap after the run
  std::uint64_t nextSeq = 0;
  std::uint64_t clearCount = 0;  // lets a running phase notice a Clear() from inside a callback
};

}  // namespace tr::rx
