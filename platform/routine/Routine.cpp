/*
 * Runs coroutines across frames. Start takes the coroutine out of its Routine, gives it a shared
 * RoutineState and runs it to its first co_await; there the awaiter stores the wait in that state.
 * Run then polls the waits with Ready and resumes those that have ended. Handles keep weak
 * references to the state, so they don't prolong it. A coroutine that is executing is never
 * destroyed on the spot: stopping it sets a flag that Resume acts on once it suspends.
 */
#include "platform/routine/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace tr {

struct RoutineState {
  Routine::Handle coro;
  // Used to match routines in StopAll by address; it isn't dereferenced through this field.
  const Component* owner = nullptr;
  RoutineWait wait;
  std::int64_t waitFrame = 0;
  bool done = false;
  bool executing = false;
  bool stopRequested = false;
};

// Rethrows the current exception to learn its type, logs it and swallows it. The coroutine then
// reaches its final suspend point, so Resume sees it as done and cleans up.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    LogError("Routine ended by an unknown exception.");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = other.handle;
    other.handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

bool RoutineHandle::IsRunning() const {
  auto s = state.lock();
  return s && !s->done;
}

// Marks the state done before destroying the coroutine, so a nested Stop from a destructor inside
// it does nothing. A routine that stops itself runs on to its next suspension and counts as
// running until then.
void RoutineHandle::Stop() {
  if (auto s = state.lock(); s && !s->done) {
    s->stopRequested = true;
    if (!s->executing) {
      s->done = true;
      s->coro.destroy();
      s->coro = {};
    }
  }
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  // Start sets this pointer before the first resume, so it is valid at any co_await in the body.
  RoutineState* s = h.promise().state;
  s->wait = std::move(wait);
  s->waitFrame = Time::frameCount();
}

namespace {
WaitAwaiter Wait(WaitKind::Kind kind, double until = 0) {
  WaitAwaiter a;
  a.wait.kind = kind;
  a.wait.until = until;
  return a;
}
}  // namespace

WaitAwaiter NextFrame::operator co_await() const {
  return Wait(WaitKind::NextFrame);
}
WaitAwaiter WaitFrames::operator co_await() const {
  // Zero or negative counts become 1. At frame 100, a wait of 3 stores 103 and ends in the first
  // run at frame 103 or later.
  return Wait(WaitKind::Frames, static_cast<double>(Time::frameCount() + std::max(1, frames)));
}
WaitAwaiter WaitSeconds::operator co_await() const {
  return Wait(WaitKind::Seconds, Time::time() + seconds);
}
WaitAwaiter WaitSecondsRealtime::operator co_await() const {
  return Wait(WaitKind::RealSeconds, Time::unscaledTime() + seconds);
}
WaitAwaiter WaitUntil::operator co_await() const {
  auto a = Wait(WaitKind::Until);
  a.wait.condition = condition;
  return a;
}
WaitAwaiter WaitWhile::operator co_await() const {
  auto a = Wait(WaitKind::While);
  a.wait.condition = condition;
  return a;
}
WaitAwaiter operator co_await(std::shared_ptr<AsyncOperation> operation) {
  auto a = Wait(WaitKind::Operation);
  a.wait.operation = std::move(operation);
  return a;
}
WaitAwaiter operator co_await(RoutineHandle other) {
  auto a = Wait(WaitKind::Other);
  a.wait.other = other.state;
  return a;
}

namespace {
// Tells whether the wait is over. Except for Frames, whose target is already at least one frame
// ahead, it requires a later frame than the one the wait began in, so a wait of 0 seconds can't
// resume twice in one frame. An empty condition, a null operation or a vanished routine counts as
// finished.
bool Ready(const RoutineState& s) {
  const RoutineWait& w = s.wait;
  const bool nextFrame = Time::frameCount() > s.waitFrame;
  switch (w.kind) {
    case WaitKind::NextFrame:
      return nextFrame;
    case WaitKind::Frames:
      return static_cast<double>(Time::frameCount()) >= w.until;
    // A small tolerance, so that n frames of 1/n s add up to a second despite rounding.
    case WaitKind::Seconds:
      return nextFrame && Time::time() + 1e-6 >= w.until;
    case WaitKind::RealSeconds:
      return nextFrame && Time::unscaledTime() + 1e-6 >= w.until;
    case WaitKind::Until:
      return nextFrame && (!w.condition || w.condition());
    case WaitKind::While:
      return nextFrame && (!w.condition || !w.condition());
    case WaitKind::Operation:
      return nextFrame && (!w.operation || w.operation->isDone());
    case WaitKind::Other: {
      auto other = w.other.lock();
      return nextFrame && (!other || other->done);
    }
  }
  return true;
}
}  // namespace

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() {
  Clear();
}

// A null owner, or a disabled component on an active object, doesn't prevent the start. An empty
// Routine gives an empty handle.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  auto coro = routine.Release();
  if (!coro) return {};
  if (!owner || !owner->isActiveAndEnabled()) {
    // As with a deactivated object, a routine never runs on an inactive one.
    if (owner && !owner->object().activeInHierarchy()) {
      LogError("Routine could not be started because the object '" + owner->name() + "' is inactive.");
      // Release took ownership away from the Routine, so the coroutine must be destroyed here.
      coro.destroy();
      return {};
    }
  }
  auto s = std::make_shared<RoutineState>();
  s->coro = coro;
  s->owner = owner;
  coro.promise().state = s.get();
  // Listed before the first resume, so that StopAll called from the routine's opening part can
  // find it.
  running.push_back(s);
  RoutineHandle handle(s);
  Resume(s);
  return handle;
}

// The caller must hold its own shared_ptr: Clear may drop the list's reference during the resume,
// and the state is still needed afterwards.
void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
  s->executing = true;
  s->coro.resume();
  s->executing = false;
  if (s->coro.done() || s->stopRequested) Finish(*s);
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (s.done && !s.coro) return;
  s.done = true;
  if (s.coro) {
    s.coro.destroy();
    s.coro = {};
  }
}

void RoutineScheduler::Run() {
  // Routines started during the loop are appended beyond n and have already run to their first
  // wait.
  const size_t n = running.size();
  for (size_t i = 0; i < n; ++i) {
    // Copied because a start inside Resume can reallocate the vector.
    auto s = running[i];
    if (s->done || s->executing) continue;
    if (Ready(*s)) Resume(s);
  }
  std::erase_if(running, [](const auto& s) { return s->done; });
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& s : running) {
    if (s->owner != owner || s->done) continue;
    s->stopRequested = true;
    if (!s->executing) Finish(*s);
  }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  RoutineHandle(handle).Stop();
}

void RoutineScheduler::Clear() {
  for (auto& s : running) {
    // Can't be destroyed while it is on the call stack; Resume finishes it when it suspends.
    if (s->executing) {
      s->stopRequested = true;
      continue;
    }
    Finish(*s);
  }
  running.clear();
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (const auto& s : running) n += s->done ? 0 : 1;
  return n;
}

}  // namespace tr
