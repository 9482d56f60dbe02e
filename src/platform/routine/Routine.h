#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace quor {

enum class RoutineState { Running, Finished, Failed, Stopped };

// A frame-stepped routine: a C++20 coroutine that suspends on waits. Move-only; owns its frame.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, NextFrame, EndOfFrame, PhysicsStep, Seconds, RealSeconds, Until, Child };

  struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    int64_t frame = 0;
    std::function<bool()> predicate;
    Handle child;
  };

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      auto next = h.promise().continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };

  struct promise_type {
    Wait wait;
    std::coroutine_handle<> continuation;
    RoutineState state = RoutineState::Running;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() { state = RoutineState::Finished; }
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  RoutineState State() const { return handle_ ? handle_.promise().state : RoutineState::Finished; }

  // Runs the routine up to its next wait, whatever it was waiting for (stepping by hand).
  // Returns whether it is still running.
  bool Step();

  // The innermost running routine of a chain of nested routines.
  Handle Innermost() const;
  Handle GetHandle() const { return handle_; }

  // Awaiting a routine runs it as a nested routine: it starts at once and the awaiting
  // routine goes on when it ends (finished or failed).
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() { return child.Done(); }
  bool await_suspend(Handle parent);
  RoutineState await_resume() { return child.State(); }
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// Waits. Each suspends the routine that awaits it.
struct WaitAwaiter {
  Routine::Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after the per-frame hooks.
WaitAwaiter NextFrame();
// Resumes after rendering, at the end of this frame.
WaitAwaiter EndOfFrame();
// Resumes after the next physics step.
WaitAwaiter NextPhysicsStep();
// Resumes once this many seconds of scaled game time have passed.
WaitAwaiter Seconds(double seconds);
// Resumes once this many seconds of unscaled time have passed (keeps its pace in slow motion).
WaitAwaiter RealSeconds(double seconds);
// Resumes in the first frame in which the predicate holds, checked after the per-frame hooks.
// Inside a routine, never write a lambda that captures one of the routine's locals by value
// within the co_await expression itself: GCC 12 miscompiles it (the copy shares the local's
// storage and both are freed). Capture by reference, or poll in a loop of NextFrame.
WaitAwaiter Until(std::function<bool()> predicate);

// Something long that completes later: a scene load, an unload. Awaitable.
class AsyncOperation {
 public:
  struct State {
    bool done = false;
    bool failed = false;
    float progress = 0.0f;
    std::string error;
  };

  AsyncOperation() : state_(std::make_shared<State>()) {}
  explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool IsDone() const { return state_->done; }
  bool Failed() const { return state_->failed; }
  float Progress() const { return state_->progress; }
  const std::string& Error() const { return state_->error; }

  void Complete() {
    state_->progress = 1.0f;
    state_->done = true;
  }
  void Fail(std::string error) {
    state_->failed = true;
    state_->error = std::move(error);
    Complete();
  }

  WaitAwaiter operator co_await() const {
    auto s = state_;
    return Until([s] { return s->done; });
  }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace quor
