#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"

namespace tr {

class Component;
class AsyncOperation;
struct RoutineState;

// A frame routine: a coroutine started on a component with Component::StartRoutine. It runs at
// once up to its first co_await, then resumes in the routine phase of the frame its wait ends.
// It ends when it returns, is stopped, or its component is destroyed or its object deactivated.
//
//   Routine Blink(Light* l) { for (;;) { l->enabled = !l->enabled; co_await WaitSeconds{0.5f}; } }
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  Handle Release() {
    auto h = handle;
    handle = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle(h) {}
  Handle handle;
};

struct WaitAwaiter;

// Refers to a started routine; safe to keep after it ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  void Stop();  // stopping an ended routine does nothing

 private:
  friend class RoutineScheduler;
  friend struct WaitAwaiter operator co_await(RoutineHandle other);
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
  std::weak_ptr<RoutineState> state;
};

// ---- waits ----
struct WaitKind {
  enum Kind : std::uint8_t { NextFrame, Seconds, RealSeconds, Until, While, Operation, Other, Frames };
};

struct RoutineWait {
  WaitKind::Kind kind = WaitKind::NextFrame;
  double until = 0;  // seconds (scaled or real) for timed waits; frame number for Frames
  std::function<bool()> condition;
  std::shared_ptr<AsyncOperation> operation;
  std::weak_ptr<RoutineState> other;
};

// Awaiter plumbing shared by every wait.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resume in the next frame's routine phase.
struct NextFrame {
  WaitAwaiter operator co_await() const;
};
// Resume after n frames (n = 1 is NextFrame).
struct WaitFrames {
  int frames = 1;
  WaitAwaiter operator co_await() const;
};
// Resume once this many seconds of scaled time have passed (at the earliest next frame).
struct WaitSeconds {
  float seconds = 0.f;
  WaitAwaiter operator co_await() const;
};
// The same on real (unscaled) time; runs on at a time scale of 0.
struct WaitSecondsRealtime {
  float seconds = 0.f;
  WaitAwaiter operator co_await() const;
};
// Resume in the first routine phase in which condition() is true (checked from the next frame).
struct WaitUntil {
  std::function<bool()> condition;
  WaitAwaiter operator co_await() const;
};
struct WaitWhile {
  std::function<bool()> condition;
  WaitAwaiter operator co_await() const;
};
// Resume once the operation is done (a scene load, an HTTP request...).
WaitAwaiter operator co_await(std::shared_ptr<AsyncOperation> operation);
// Resume once another routine has ended.
WaitAwaiter operator co_await(RoutineHandle other);

// Runs every routine of the engine; the engine calls Run in the routine phase.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineHandle Start(Component* owner, Routine routine);
  void Run();
  // Ends the routines of owner (all, or only one).
  void StopAll(const Component* owner);
  void Stop(const RoutineHandle& handle);
  void Clear();
  size_t RunningCount() const;

 private:
  void Resume(const std::shared_ptr<RoutineState>& s);
  void Finish(RoutineState& s);
  std::vector<std::shared_ptr<RoutineState>> running;  // start order
};

}  // namespace tr
