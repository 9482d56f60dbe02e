/*
 * Forwards static input calls to the running engine's InputSystem, looked up afresh each time;
 * without one, reads give a default snapshot and the gyro setting is dropped.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace quor {
namespace {

InputSystem* System() { return Engine::Exists() ? Engine::Current().Module<InputSystem>() : nullptr; }

}  // namespace

const InputSnapshot& Input::Current() {
  // Static, so the returned reference stays valid after the call.
  static const InputSnapshot none;
  InputSystem* system = System();
  return system ? system->Snapshot() : none;
}

void Input::SetGyroEnabled(bool enabled) {
  if (InputSystem* system = System()) system->SetGyroEnabled(enabled);
}

}  // namespace quor
