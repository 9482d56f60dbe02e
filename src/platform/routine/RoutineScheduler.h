/*
 * Declares a list of routine slots that Tick advances phase by phase and callers address by id.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/routine/Routine.h"

namespace quor {

class Component;

// Runs the routines hosted by components at their points of the frame.
class RoutineScheduler {
 public:
  enum class Phase { PhysicsStep, Frame, EndOfFrame };

  uint64_t Start(Component* owner, Routine routine);
  void Stop(uint64_t id);
  void StopOwnedBy(const Component* owner);
  bool IsRunning(uint64_t id) const;
  void Tick(Phase phase);
  void Clear();
  size_t Count() const;

 private:
  struct Slot {
    uint64_t id;
    // Only compared by address in StopOwnedBy, never read through.
    const Component* owner;
    Routine routine;
    // Set while the routine's code is on the stack, which defers its destruction.
    bool running = false;
    bool stopRequested = false;
  };

  bool Ready(const Routine::Wait& wait, Phase phase) const;
  void Resume(Slot& slot, Routine::Handle h);
  void Sweep();

  std::vector<std::unique_ptr<Slot>> slots_;
  uint64_t nextId_ = 1;
  int ticking_ = 0;
};

}  // namespace quor
