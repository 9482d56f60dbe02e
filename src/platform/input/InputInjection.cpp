/*
 * Wraps scripted input in InputEvents and queues them on the running engine's InputSystem, whose
 * next BeginFrame feeds them to the frame builder after the window's events. The gyroscope is the
 * exception: it is set directly on the system, without an event. Without an engine or an input
 * module the calls do nothing.
 */
#include "platform/input/InputInjection.h"

#include "platform/input/InputSystem.h"

namespace quor {
namespace {

using K = InputEvent::Kind;

// Looked up on each call, so no pointer outlives the engine it came from.
InputSystem* System() { return Engine::Exists() ? Engine::Current().Module<InputSystem>() : nullptr; }

void Inject(const InputEvent& e) {
  if (InputSystem* system = System()) system->Inject(e);
}

}  // namespace

// Scripted fingers share device 0, so `finger` alone tells them apart.
void InputInjection::FingerDown(int64_t finger, glm::vec2 position) { Inject(InputEvent::ForFinger(K::FingerDown, 0, finger, position)); }
void InputInjection::FingerMove(int64_t finger, glm::vec2 position) { Inject(InputEvent::ForFinger(K::FingerMove, 0, finger, position)); }
void InputInjection::FingerUp(int64_t finger, std::optional<glm::vec2> position) {
  // The zero position is a filler: with HasPosition false the builder leaves the finger where it
  // was.
  Inject(InputEvent::ForFinger(K::FingerUp, 0, finger, position.value_or(glm::vec2(0.0f)), position.has_value()));
}
void InputInjection::FingerCancel(int64_t finger) { Inject(InputEvent::ForFinger(K::FingerCancel, 0, finger, {}, false)); }

// The button argument is unused for a move.
void InputInjection::MouseMove(glm::vec2 position) { Inject(InputEvent::ForMouse(K::MouseMove, 0, position)); }
void InputInjection::MouseDown(int button, glm::vec2 position) { Inject(InputEvent::ForMouse(K::MouseDown, button, position)); }
void InputInjection::MouseUp(int button, glm::vec2 position) { Inject(InputEvent::ForMouse(K::MouseUp, button, position)); }

void InputInjection::KeyDown(KeyCode key) { Inject(InputEvent::ForKey(K::KeyDown, key)); }
void InputInjection::KeyUp(KeyCode key) { Inject(InputEvent::ForKey(K::KeyUp, key)); }

// Optional before button or axis events, as the builder adds an unknown controller when its first
// one arrives.
void InputInjection::ControllerAdded(int64_t controller) { Inject(InputEvent::ForController(K::ControllerAdded, controller)); }
void InputInjection::ControllerRemoved(int64_t controller) { Inject(InputEvent::ForController(K::ControllerRemoved, controller)); }
void InputInjection::ButtonDown(int64_t controller, ControllerButton button) {
  Inject(InputEvent::ForController(K::ButtonDown, controller, static_cast<int32_t>(button)));
}
void InputInjection::ButtonUp(int64_t controller, ControllerButton button) {
  Inject(InputEvent::ForController(K::ButtonUp, controller, static_cast<int32_t>(button)));
}
// The value goes through unclamped; keeping to the range is up to the script.
void InputInjection::Axis(int64_t controller, ControllerAxis axis, float value) {
  Inject(InputEvent::ForController(K::Axis, controller, static_cast<int32_t>(axis), value));
}

// Repeated calls within a frame overwrite each other, and the last one is what the next snapshot
// sees. The attitude shows up there only if the gyroscope is also enabled.
void InputInjection::Gyro(bool supported, const glm::quat& attitude) {
  if (InputSystem* system = System()) system->SetGyroSupported(supported, attitude);
}

}  // namespace quor
