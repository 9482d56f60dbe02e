/*
 * Answers action queries from the input system's current snapshot, keeping no state of its own.
 */
#include "platform/input/InputPlayer.h"

#include "platform/input/InputSystem.h"

namespace quor {

// The player lives inside the InputSystem, so the pointer must not outlast the engine.
InputPlayer* InputPlayer::System() {
  if (!Engine::Exists()) return nullptr;
  auto* system = Engine::Current().Module<InputSystem>();
  return system ? &system->SystemPlayer() : nullptr;
}

bool InputPlayer::GetButtonDown(int action) const { return system_.Snapshot().ActionDown(action); }
bool InputPlayer::GetButtonUp(int action) const { return system_.Snapshot().ActionUp(action); }
bool InputPlayer::GetButton(int action) const { return system_.Snapshot().Action(action); }

}  // namespace quor
