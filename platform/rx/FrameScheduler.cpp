/*
 * Fires scheduled items when their time or frame comes, and every-frame items once per phase.
 * Timed items sit in one heap per TimerQueue, the others in one list per FramePhase, and each heap
 * entry or list slot owns a reference to its item. Cancelling doesn't search a heap: it leaves a
 * stale entry, which RunQueue drops when it surfaces or CompactQueue removes in bulk. Handlers may
 * schedule, dispose or even call Clear while a phase runs, so the loops hold their item and
 * compare clearCount after firing.
 */
#include "platform/rx/FrameScheduler.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Time.h"

namespace tr::rx {

namespace {

// Min-heap order: earliest due first, then first scheduled.
bool Later(const auto& a, const auto& b) {
  return a.due > b.due || (a.due == b.due && a.seq > b.seq);
}

}  // namespace

FrameScheduler& FrameScheduler::Get() {
  // Never destroyed: subscriptions held by static objects may end after main() returns.
  static FrameScheduler* instance = new FrameScheduler();
  return *instance;
}

FrameScheduler::~FrameScheduler() {
  Clear();
}

double FrameScheduler::Now(TimerQueue queue) {
  switch (queue) {
    case TimerQueue::SCALED:
      return Time::time();
    case TimerQueue::REAL:
      return Time::unscaledTime();
    case TimerQueue::UPDATE_FRAMES:
    case TimerQueue::AFTER_UPDATE_FRAMES:
      break;
  }
  return static_cast<double>(Time::frameCount());
}

double FrameScheduler::NextPeriodicDue(TimerQueue queue, double due, double period) {
  return std::max(due + period, Now(queue));
}

void FrameScheduler::Push(Queue& queue, HeapEntry entry) {
  queue.heap.push_back(entry);
  std::push_heap(queue.heap.begin(), queue.heap.end(),
                 [](const HeapEntry& a, const HeapEntry& b) { return Later(a, b); });
}

// Replaces any earlier schedule, so an item has at most one live entry. The new generation number
// sets the entry apart from older ones still in a heap. Does nothing for a disposed item.
void FrameScheduler::Schedule(ScheduledItem& item, TimerQueue which, double due) {
  if (item.IsDisposed()) return;
  assert(!item.everyFrame);
  if (item.pending) ++queues[static_cast<std::size_t>(item.queue)].stale;
  ++item.generation;
  item.pending = true;
  item.queue = static_cast<std::int8_t>(which);
  // This reference belongs to the heap entry and is given back when the entry is popped, compacted
  // or cleared.
  item.AddRef();
  Push(queues[static_cast<std::size_t>(which)], HeapEntry{due, nextSeq++, item.generation, &item});
}

void FrameScheduler::Unschedule(ScheduledItem& item) {
  if (!item.pending) return;
  ++queues[static_cast<std::size_t>(item.queue)].stale;
  ++item.generation;
  item.pending = false;
}

void FrameScheduler::AddEveryFrame(ScheduledItem& item, FramePhase phase) {
  if (item.IsDisposed()) return;
  assert(!item.everyFrame && !item.pending);
  item.everyFrame = true;
  item.phase = phase;
  item.AddRef();
  everyFrame[static_cast<std::size_t>(phase)].items.push_back(&item);
}

void FrameScheduler::FireNow(ScheduledItem& item) {
  // Keeps the item alive if its handler drops the last other reference.
  RcPtr<ScheduledItem> keep(&item);
  item.lastFiredFrame = Time::frameCount();
  item.Fire();
}

// Only updates flags and counters, because it may be called while a loop is walking these
// containers.
void FrameScheduler::ItemDisposed(ScheduledItem& item) {
  if (item.pending) {
    item.pending = false;
    ++queues[static_cast<std::size_t>(item.queue)].stale;
  }
  if (item.everyFrame) everyFrame[static_cast<std::size_t>(item.phase)].dirty = true;
}

// The order matters to handlers: a timer that schedules another item for the current frame in
// UPDATE_FRAMES sees it run later in this same phase.
void FrameScheduler::RunTimerPhase() {
  RunQueue(TimerQueue::SCALED);
  RunQueue(TimerQueue::REAL);
  RunEveryFrame(FramePhase::UPDATE);
  RunQueue(TimerQueue::UPDATE_FRAMES);
}

void FrameScheduler::RunAfterUpdatePhase() {
  RunEveryFrame(FramePhase::AFTER_UPDATE);
  RunQueue(TimerQueue::AFTER_UPDATE_FRAMES);
}

void FrameScheduler::RunQueue(TimerQueue which) {
  Queue& queue = queues[static_cast<std::size_t>(which)];
  // Time is read once, so the set of due entries doesn't grow while handlers run.
  const double limit = Now(which) + DUE_TOLERANCE;
  const std::int64_t frame = Time::frameCount();
  const std::uint64_t clearsBefore = clearCount;
  assert(deferred.empty());
  // Items that already fired this frame go back in after the run, even if a handler throws.
  struct Restore {
    FrameScheduler& scheduler;
    Queue& queue;
    ~Restore() {
      for (const HeapEntry& entry : scheduler.deferred) scheduler.Push(queue, entry);
      scheduler.deferred.clear();
    }
  } restore{*this, queue};
  while (!queue.heap.empty() && queue.heap.front().due <= limit) {
    std::pop_heap(queue.heap.begin(), queue.heap.end(),
                  [](const HeapEntry& a, const HeapEntry& b) { return Later(a, b); });
    const HeapEntry entry = queue.heap.back();
    queue.heap.pop_back();
    if (!IsLive(entry)) {
      entry.item->Release();
      // Compaction may have reset the count while this entry was set aside in deferred, so it
      // mustn't go below zero.
      if (queue.stale > 0) --queue.stale;
      continue;
    }
    if (entry.item->lastFiredFrame == frame) {
      // Pushing it straight back would make it surface again at once and the loop would never end.
      deferred.push_back(entry);  // keeps its reference; due again next frame
      continue;
    }
    // Takes over the entry's reference without adding one. Clearing pending before Fire lets the
    // handler schedule the item again without counting the popped entry as stale.
    RcPtr<ScheduledItem> item = RcPtr<ScheduledItem>::Adopt(entry.item);
    item->pending = false;
    item->lastFiredFrame = frame;
    item->Fire();
    // Clear has emptied the heap; what was scheduled since then waits for the next run.
    if (clearCount != clearsBefore) break;
  }
  // Compacts when stale entries reach the minimum and make up more than half the heap: 60 of 100
  // qualifies, 50 of 100 doesn't. This bounds the waste without rebuilding for a few entries.
  if (queue.stale >= MIN_STALE_TO_COMPACT && queue.stale * 2 > queue.heap.size()) CompactQueue(queue);
}

void FrameScheduler::RunEveryFrame(FramePhase phase) {
  EveryFrameList& list = everyFrame[static_cast<std::size_t>(phase)];
  const std::int64_t frame = Time::frameCount();
  const std::uint64_t clearsBefore = clearCount;
  const std::size_t count = list.items.size();  // streams subscribed now start next frame
  for (std::size_t i = 0; i < count; ++i) {
    // Access is by index, as a handler may append and reallocate the list.
    RcPtr<ScheduledItem> item(list.items[i]);
    if (item->IsDisposed()) continue;
    item->lastFiredFrame = frame;
    item->Fire();
    if (clearCount != clearsBefore) return;
  }
  // Disposed items keep their slots until the loop is over, so the indexes stay valid.
  if (list.dirty) CompactEveryFrame(list);
}

// Moves live entries to the front, then rebuilds the heap order that this breaks. References are
// released last, since a release can destroy an item and run code that reaches the scheduler
// again.
void FrameScheduler::CompactQueue(Queue& queue) {
  std::vector<ScheduledItem*> released;
  std::size_t kept = 0;
  for (const HeapEntry& entry : queue.heap) {
    if (IsLive(entry)) {
      queue.heap[kept++] = entry;
    } else {
      released.push_back(entry.item);
    }
  }
  queue.heap.resize(kept);
  std::make_heap(queue.heap.begin(), queue.heap.end(),
                 [](const HeapEntry& a, const HeapEntry& b) { return Later(a, b); });
  queue.stale = 0;
  for (ScheduledItem* item : released) item->Release();
}

void FrameScheduler::CompactEveryFrame(EveryFrameList& list) {
  // Reset first, so that a disposal caused by the releases below can mark the list again.
  list.dirty = false;
  std::vector<ScheduledItem*> released;
  std::size_t kept = 0;
  for (ScheduledItem* item : list.items) {
    if (item->IsDisposed()) {
      released.push_back(item);
    } else {
      list.items[kept++] = item;
    }
  }
  list.items.resize(kept);
  for (ScheduledItem* item : released) item->Release();
}

// Empties all containers before ending any item, so callbacks find the scheduler already empty.
// The references move into items, where an item with several entries appears several times;
// disposing it again has no effect.
void FrameScheduler::Clear() {
  ++clearCount;
  std::vector<RcPtr<ScheduledItem>> items;
  for (Queue& queue : queues) {
    for (const HeapEntry& entry : queue.heap) items.push_back(RcPtr<ScheduledItem>::Adopt(entry.item));
    queue.heap.clear();
    queue.stale = 0;
  }
  for (const HeapEntry& entry : deferred) items.push_back(RcPtr<ScheduledItem>::Adopt(entry.item));
  deferred.clear();
  for (EveryFrameList& list : everyFrame) {
    for (ScheduledItem* item : list.items) items.push_back(RcPtr<ScheduledItem>::Adopt(item));
    list.items.clear();
    list.dirty = false;
  }
  for (auto& item : items) {
    // With these flags off, ItemDisposed won't count entries that are already gone.
    item->pending = false;
    item->everyFrame = false;
  }
  // Ending a chain also ends whatever else it holds (its place in a subject's list).
  for (auto& item : items) {
    // The local reference keeps the chain alive even if disposing it clears the item's own
    // pointer.
    RcPtr<SubscriptionChain> chain = item->chain;
    if (chain) chain->Dispose();
    item->Dispose();
  }
  for (Queue& queue : queues) queue.stale = 0;
}

// Walks all entries and leaves out stale and disposed ones. Entries set aside in deferred during a
// run aren't counted.
std::size_t FrameScheduler::PendingCount() const {
  std::size_t count = 0;
  for (const Queue& queue : queues) {
    for (const HeapEntry& entry : queue.heap) {
      if (IsLive(entry)) ++count;
    }
  }
  for (const EveryFrameList& list : everyFrame)
    for (const ScheduledItem* item : list.items)
      if (!item->IsDisposed()) ++count;
  return count;
}

}  // namespace tr::rx
