#pragma once
/// Routines that wait: C++20 coroutines owned by a component. Start one with
/// Component::startRoutine(myRoutine(args)); it runs at once up to its first co_await.
///   co_await waitSeconds(s);      scaled time; stands still while time is stopped
///   co_await waitRealSeconds(s);  real time
///   co_await nextFrame();  co_await endOfFrame();  co_await nextPhysicsStep();
/// A routine ends with its component and stops when its object is deactivated. Take parameters
/// by value and keep Refs, not raw pointers, across waits.
#include <coroutine>
#include <cstdint>
#include <exception>

namespace eng {

using RoutineId = uint64_t;

struct Routine {
  struct promise_type {
    RoutineId id = 0;
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = nullptr; }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }
  /// Hands the frame over to the scheduler.
  Handle release() {
    Handle h = handle;
    handle = nullptr;
    return h;
  }
  Handle handle;
};

enum class WaitKind { Scaled, Real, NextFrame, EndOfFrame, PhysicsStep };

struct WaitAwaiter {
  WaitKind kind;
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitAwaiter waitSeconds(float s) { return {WaitKind::Scaled, s}; }
inline WaitAwaiter waitRealSeconds(float s) { return {WaitKind::Real, s}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0}; }
inline WaitAwaiter nextPhysicsStep() { return {WaitKind::PhysicsStep, 0}; }

}  // namespace eng
