/*
 * Runs coroutines from wait to wait and lets one await another. Every suspension leaves a Wait in
 * the promise saying what would resume it; a parent's Wait points to its child, and Innermost
 * follows these links to the routine that can really go on.
 */
#include "platform/routine/Routine.h"

#include <exception>

#include "platform/app/Log.h"
#include "platform/app/Time.h"

namespace quor {

void Routine::promise_type::unhandled_exception() {
  state = RoutineState::Failed;
  try {
    // Rethrowing recovers the exception's type for the log. It goes no further: an awaiting parent
    // resumes and gets Failed as the result.
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Exception(std::string("Routine stopped by an error: ") + e.what());
  } catch (...) {
    Log::Exception("Routine stopped by an unknown error");
  }
}

Routine::Handle Routine::Innermost() const {
  Handle h = handle_;
  while (h && !h.done() && h.promise().wait.kind == WaitKind::Child && h.promise().wait.child &&
         !h.promise().wait.child.done()) {
    h = h.promise().wait.child;
  }
  return h;
}

bool Routine::Step() {
  if (Done()) return false;
  Handle h = Innermost();
  h.promise().wait = {};
  h.resume();
  return !Done();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  child.GetHandle().resume();
  // A child that ends in its first run has no continuation yet, so control returns here and false
  // lets the parent carry on without suspending.
  if (child.Done()) return false;
  child.GetHandle().promise().continuation = parent;
  parent.promise().wait = Wait{WaitKind::Child, 0.0, 0, {}, child.GetHandle()};
  return true;
}

WaitAwaiter NextFrame() { return {Routine::Wait{Routine::WaitKind::NextFrame, 0.0, Time::FrameCount(), {}, {}}}; }
WaitAwaiter EndOfFrame() { return {Routine::Wait{Routine::WaitKind::EndOfFrame, 0.0, Time::FrameCount(), {}, {}}}; }
WaitAwaiter NextPhysicsStep() { return {Routine::Wait{Routine::WaitKind::PhysicsStep, 0.0, 0, {}, {}}}; }
WaitAwaiter Seconds(double seconds) {
  // The deadline is fixed when the wait is made: 2.5 seconds asked for at 10.0 end at 12.5.
  return {Routine::Wait{Routine::WaitKind::Seconds, Time::Elapsed() + seconds, 0, {}, {}}};
}
WaitAwaiter RealSeconds(double seconds) {
  return {Routine::Wait{Routine::WaitKind::RealSeconds, Time::UnscaledElapsed() + seconds, 0, {}, {}}};
}
WaitAwaiter Until(std::function<bool()> predicate) {
  return {Routine::Wait{Routine::WaitKind::Until, 0.0, 0, std::move(predicate), {}}};
}

}  // namespace quor
