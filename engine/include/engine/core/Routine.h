// Timed routines: C++20 coroutines that belong to a component and wait in game or real time.
//
//   Routine Blink() { while (true) { co_await Seconds(0.5f); Toggle(); } }
//   handle_ = StartRoutine(Blink());
//
// A coroutine copies its by-value arguments into its own frame, and a member coroutine reads its
// component, which the routine dies with. A lambda's captures are neither: they stay in the lambda
// object, which the coroutine only points to, and which dies at the end of the statement that
// called it (awaited in place, GCC 12 even destroys it twice). So a routine is never a lambda with
// captures, nor any other callable with state: that does not compile. Give the lambda no captures
// and pass what it needs as parameters, which the routine keeps:
//
//   StartRoutine([](Lap& self, int lap) -> Routine { co_await Seconds(1); self.Show(lap); }(*this, lap));
//   co_await [](Lap& self) -> Routine { co_await NextFrame(); self.Tick(); }(*this);
//   StartRoutine([this, lap]() -> Routine { ... }());   // does not compile
//
// or make it a member coroutine (`Routine Blink();`).
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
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

    promise_type() = default;
    // The compiler passes the coroutine's arguments here, the object first for a member. Only
    // a call operator takes an object that is itself callable with the remaining arguments.
    template <typename Self, typename... Args>
    explicit promise_type(Self&, Args&...) {
      static_assert(
          std::is_empty_v<std::remove_cvref_t<Self>> || !std::is_invocable_r_v<Routine, Self&, Args&...>,
          "a routine cannot be a lambda with captures (or another callable with state): the lambda dies "
          "before the routine that reads its captures. Give it no captures and pass what it needs as "
          "parameters, which the routine keeps: [](Self& self, int lap) -> Routine {...}(*this, lap)");
    }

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

  /// Runs the routine at once up to its first wait; it dies with `owner`. A routine without an
  /// owner ends when the scene that was active when it started unloads.
  RoutineHandle Start(Routine routine, ObjectId owner);
  /// Stops the routine and the routines it awaits.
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
    uint64_t scene = 0;   // serial of the scene active at the start (ends owner-less routines)
    uint64_t parent = 0;  // the routine awaiting this one, if any
    Routine::Handle handle;
    bool stopped = false;
    bool running = false;
  };
  friend class Routine;
  RoutineHandle Adopt(Routine routine, ObjectId owner, uint64_t parent);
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
