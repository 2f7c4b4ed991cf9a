// Timed routines: C++20 coroutines that belong to a component and wait in game or real time.
//
//   Routine Blink() { while (true) { co_await Seconds(0.5f); Toggle(); } }
//   handle_ = StartRoutine(Blink());
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// What a suspended routine waits for. A routine never resumes in the frame it suspended in.
struct WaitCondition {
  enum class Kind { NextFrame, GameTime, RealTime, Predicate, Child };
  Kind kind = Kind::NextFrame;
  double until = 0;
  std::function<bool()> predicate;
  uint64_t child = 0;
  int64_t setInFrame = 0;
};

class Routine {
 public:
  struct promise_type {
    WaitCondition wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child with the same owner; the parent resumes when it ends.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// Identifies a running routine; stale once the routine ends or is stopped.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool IsRunning() const;
};

/// Waits `seconds` of game time (frozen while the time scale is 0).
struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

/// Waits `seconds` of real time, whatever the time scale.
struct RealSeconds {
  double seconds;
  explicit RealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

/// Waits until the predicate is true; it is checked once a frame, from the next frame on.
struct Until {
  std::function<bool()> predicate;
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

/// Waits for the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

/// Runs the routines of one engine. Routines resume in step 4 of the frame, in start order.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine at once up to its first wait; it dies with `owner`.
  RoutineHandle Start(Routine routine, ObjectId owner);
  void Stop(RoutineHandle handle);
  void StopAllOf(ObjectId owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const;

  /// Resumes every routine whose wait is over. Called by the frame loop.
  void ResumeDue();

 private:
  struct Entry {
    uint64_t id;
    ObjectId owner;
    Routine::Handle handle;
    bool stopped = false;
    bool running = false;
  };
  friend class Routine;
  bool IsDue(const Entry& entry) const;
  void Resume(Entry& entry);
  void Sweep();
  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;

  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  Entry* current_ = nullptr;
  int resumeDepth_ = 0;
};

}  // namespace engine
