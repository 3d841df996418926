// Resumable routines on C++20 coroutines.
//
// A routine is a coroutine returning plat::Routine, started by
// Component::startRoutine. Its first step runs at once, inside that call, up
// to its first co_await. It may wait for:
//   co_await plat::waitSeconds(s);   // s seconds of scaled game time
//   co_await plat::nextFrame();      // the routine phase of the next frame
//   co_await plat::nextPhysicsStep();// just after the next physics step
// While the time scale is 0 neither seconds nor physics steps pass, so those
// waits do not end. A routine belongs to the component that started it and
// ends when that component stops its routines or its object is made inactive
// or removed.
#pragma once

#include <coroutine>

namespace plat {

class Component;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // Hands the coroutine over to the scheduler.
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

enum class WaitKind { Frame, Seconds, PhysicsStep };

// Awaitable for the three waits; built by the functions below.
struct RoutineWait {
  WaitKind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

inline RoutineWait waitSeconds(double seconds) { return {WaitKind::Seconds, seconds}; }
inline RoutineWait nextFrame() { return {WaitKind::Frame, 0}; }
inline RoutineWait nextPhysicsStep() { return {WaitKind::PhysicsStep, 0}; }

// Identifies a started routine so that it can be stopped alone.
struct RoutineId {
  unsigned long long value = 0;
  bool operator==(const RoutineId&) const = default;
};

}  // namespace plat
