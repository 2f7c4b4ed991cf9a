// Timed routines: C++20 coroutines that belong to a component and wait in game or real time.
//
//   Routine Blink() { while (true) { co_await Seconds(0.5f); Toggle(); } }
//   handle_ = StartRoutine(Blink());
//
// A coroutine copies its by-value arguments into its own frame, and a member coroutine reads its
// component, which the routine dies with. A lambda's captures are neither: they stay in the lambda
// object, which the coroutine only points to. So hand the lambda itself to StartRoutine, which
// keeps it alive as long as the routine:
//
//   StartRoutine([this, lap] () -> Routine { co_await Seconds(1); ShowLap(lap); });    // safe
//   StartRoutine([this, lap] () -> Routine { co_await Seconds(1); ShowLap(lap); }());  // refused
//
// The second form calls the lambda in place; the lambda dies at the end of the statement while
// the routine still reads `lap` from it, so StartRoutine throws std::logic_error for it. Inside a
// routine, name such a lambda before awaiting it: `auto step = [x]() -> Routine {...};
// co_await step();` keeps it in the awaiting routine's frame, and an awaited routine stops with
// the one awaiting it. Do not await it called in place either: GCC 12 destroys a lambda
// temporary in a co_await expression twice.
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
    /// True when the coroutine is the call operator of an object with state, such as a lambda
    /// with captures: the routine reads that object, which the caller must keep alive.
    bool readsCallable = false;

    promise_type() = default;
    // The compiler passes the coroutine's arguments here, the object first for a member. Only
    // a call operator takes an object that is itself callable with the remaining arguments.
    template <typename Self, typename... Args>
    explicit promise_type(Self&, Args&...)
        : readsCallable(!std::is_empty_v<std::remove_cvref_t<Self>> &&
                        std::is_invocable_r_v<Routine, Self&, Args&...>) {}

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
  /// See promise_type::readsCallable.
  bool ReadsCallable() const { return handle_ && handle_.promise().readsCallable; }

  // Awaiting a routine runs it as a child with the same owner; the parent resumes when it ends.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// Something that makes a routine when called with no arguments: usually a lambda with captures.
template <typename F>
concept RoutineMaker =
    std::invocable<std::decay_t<F>&> && std::same_as<std::invoke_result_t<std::decay_t<F>&>, Routine>;

/// A routine and the callable that made it, which must live as long as the routine.
struct KeptRoutine {
  Routine routine;
  std::shared_ptr<void> maker;
};

/// Moves `make` to the heap and calls it there; the routine has not run yet.
template <RoutineMaker F>
KeptRoutine Keep(F&& make) {
  auto maker = std::make_shared<std::decay_t<F>>(std::forward<F>(make));
  Routine routine = (*maker)();
  return {std::move(routine), std::move(maker)};
}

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
  /// owner ends when the scene that was active when it started unloads. Throws std::logic_error
  /// for a routine made by calling a lambda with captures in place (see the top of this file).
  RoutineHandle Start(Routine routine, ObjectId owner);
  /// The same for a routine made by a callable that is kept alive until the routine ends.
  RoutineHandle Start(KeptRoutine routine, ObjectId owner);
  template <RoutineMaker F>
  RoutineHandle Start(F&& make, ObjectId owner) {
    return Start(Keep(std::forward<F>(make)), owner);
  }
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
    std::shared_ptr<void> maker;  // the callable the coroutine reads, freed after its frame
    bool stopped = false;
    bool running = false;
  };
  friend class Routine;
  RoutineHandle Adopt(Routine routine, ObjectId owner, std::shared_ptr<void> maker, uint64_t parent);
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
