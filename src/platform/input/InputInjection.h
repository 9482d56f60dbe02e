#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/input/Controller.h"
#include "platform/input/KeyCode.h"

namespace quor {

// Scripted input for tests and tools. What is injected between two frames is taken in at
// the start of the next one, through the same steps as the window's events. Positions
// are pixels from the bottom-left corner of the screen (y up).
class InputInjection {
 public:
  // `finger` names a finger of the script; the snapshot numbers fingers its own way.
  static void FingerDown(int64_t finger, glm::vec2 position);
  static void FingerMove(int64_t finger, glm::vec2 position);
  // Lifts the finger where it is now, or at `position`.
  static void FingerUp(int64_t finger, std::optional<glm::vec2> position = std::nullopt);
  static void FingerCancel(int64_t finger);

  static void MouseMove(glm::vec2 position);
  static void MouseDown(int button, glm::vec2 position);
  static void MouseUp(int button, glm::vec2 position);

  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);

  static void ControllerAdded(int64_t controller);
  static void ControllerRemoved(int64_t controller);
  static void ButtonDown(int64_t controller, ControllerButton button);
  static void ButtonUp(int64_t controller, ControllerButton button);
  // From -1 to 1; triggers from 0 to 1.
  static void Axis(int64_t controller, ControllerAxis axis, float value);

  // Makes the device have a gyroscope (or not) with this attitude.
  static void Gyro(bool supported, const glm::quat& attitude = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
};

}  // namespace quor
