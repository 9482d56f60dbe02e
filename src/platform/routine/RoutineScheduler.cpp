/*
 * Keeps started routines in slots and resumes each one once its wait is met in the phase being
 * ticked. Start runs a routine at once, Tick resumes the ready ones, and Stop and StopOwnedBy only
 * mark slots. Sweep then destroys marked and finished slots, but only while no Tick is on the
 * stack, which ticking_ counts. Slots are held by pointer, so a Slot reference stays good when a
 * resumed routine starts another and the vector grows.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/app/Log.h"
#include "platform/app/Time.h"

namespace quor {

uint64_t RoutineScheduler::Start(Component* owner, Routine routine) {
  // Id 0 means no routine: nextId_ starts at 1, and RoutineHandle reads 0 as not running.
  if (!routine.Valid() || routine.Done()) return 0;
  auto slot = std::make_unique<Slot>(Slot{nextId_++, owner, std::move(routine)});
  Slot& s = *slot;
  // Copied now, because the sweep below destroys the slot if the routine has already ended.
  const uint64_t id = s.id;
  slots_.push_back(std::move(slot));
  // Starting runs the routine at once up to its first wait; one that ends there is swept at once.
  Resume(s, s.routine.GetHandle());
  if (ticking_ == 0) Sweep();
  return id;
}

void RoutineScheduler::Stop(uint64_t id) {
  for (auto& slot : slots_) {
    if (slot->id == id) slot->stopRequested = true;
  }
  if (ticking_ == 0) Sweep();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
  bool any = false;
  for (auto& slot : slots_) {
    if (slot->owner == owner && !slot->stopRequested) {
      slot->stopRequested = true;
      any = true;
    }
  }
  if (any && ticking_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  for (auto& slot : slots_) {
    if (slot->id == id) return !slot->stopRequested && !slot->routine.Done();
  }
  return false;
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(), [](const auto& s) {
    return !s->stopRequested && !s->routine.Done();
  }));
}

bool RoutineScheduler::Ready(const Routine::Wait& wait, Phase phase) const {
  using K = Routine::WaitKind;
  switch (wait.kind) {
    case K::PhysicsStep: return phase == Phase::PhysicsStep;
    case K::EndOfFrame: return phase == Phase::EndOfFrame;
    case K::None:
    // With wait.frame 10 this holds from frame count 11 on, so a wait is not met in the frame it
    // names.
    case K::NextFrame: return phase == Phase::Frame && Time::FrameCount() > wait.frame;
    case K::Seconds: return phase == Phase::Frame && Time::Elapsed() >= wait.until;
    case K::RealSeconds: return phase == Phase::Frame && Time::UnscaledElapsed() >= wait.until;
    case K::Until:
      if (phase != Phase::Frame) return false;
      try {
        return !wait.predicate || wait.predicate();
      } catch (const std::exception& e) {
        Log::Exception(std::string("Routine wait failed: ") + e.what());
        // A predicate that throws counts as met, so the routine goes on instead of logging the
        // same error every frame.
        return true;
      }
    // Tick tests the innermost routine's wait, so the child's own wait decides when to go on.
    case K::Child: return false;
  }
  return false;
}

void RoutineScheduler::Resume(Slot& slot, Routine::Handle h) {
  // While set, a Sweep called from inside the routine leaves this slot alone, so a routine that
  // stops itself does not lose the frame it is executing.
  slot.running = true;
  // Cleared before the resume, not after, or the wait set at the next suspension would be lost.
  h.promise().wait = {};
  h.resume();
  slot.running = false;
}

void RoutineScheduler::Tick(Phase phase) {
  ++ticking_;
  // Routines started during this tick already ran to their first wait; they wait for the next.
  const size_t count = slots_.size();
  // Indexed, since a resumed routine may start others and reallocate the vector, which would
  // invalidate iterators.
  for (size_t i = 0; i < count; ++i) {
    Slot& slot = *slots_[i];
    if (slot.stopRequested || slot.routine.Done()) continue;
    Routine::Handle h = slot.routine.Innermost();
    if (!h || h.done() || !Ready(h.promise().wait, phase)) continue;
    Resume(slot, h);
  }
  --ticking_;
  if (ticking_ == 0) Sweep();
}

void RoutineScheduler::Sweep() {
  // Destroying a routine may destroy components whose teardown stops routines: take the
  // finished ones out first, destroy them after.
  std::vector<std::unique_ptr<Slot>> dead;
  for (auto& slot : slots_) {
    if (!slot->running && (slot->stopRequested || slot->routine.Done())) dead.push_back(std::move(slot));
  }
  std::erase_if(slots_, [](const auto& s) { return !s; });
  dead.clear();
}

void RoutineScheduler::Clear() {
  for (auto& slot : slots_) slot->stopRequested = true;
  // Teardown that stops routines during the destruction then walks an empty slots_, not the list
  // being destroyed.
  auto all = std::move(slots_);
  slots_.clear();
  all.clear();
}

}  // namespace quor
