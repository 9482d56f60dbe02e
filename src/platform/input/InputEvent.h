#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/input/Controller.h"
#include "platform/input/KeyCode.h"

namespace quor {

// One thing the player did, from the window or from a test script. Positions are pixels
// from the bottom-left corner (y up).
struct InputEvent {
  enum class Kind {
    FingerDown, FingerMove, FingerUp, FingerCancel,
    MouseMove, MouseDown, MouseUp,
    KeyDown, KeyUp,
    ControllerAdded, ControllerRemoved, ButtonDown, ButtonUp, Axis,
  };

  Kind Type = Kind::KeyDown;
  // The touch surface or the controller.
  int64_t Device = 0;
  int64_t Finger = 0;
  // The key, the mouse button, or the controller's button or axis.
  int32_t Code = 0;
  glm::vec2 Position{0.0f};
  // A finger that lifts without a position stays where it was last seen.
  bool HasPosition = true;
  // An axis from -1 to 1.
  float Value = 0.0f;

  static InputEvent ForFinger(Kind kind, int64_t device, int64_t finger, glm::vec2 position, bool hasPosition = true) {
    InputEvent e;
    e.Type = kind;
    e.Device = device;
    e.Finger = finger;
    e.Position = position;
    e.HasPosition = hasPosition;
    return e;
  }
  static InputEvent ForMouse(Kind kind, int button, glm::vec2 position) {
    InputEvent e;
    e.Type = kind;
    e.Code = button;
    e.Position = position;
    return e;
  }
  static InputEvent ForKey(Kind kind, KeyCode key) {
    InputEvent e;
    e.Type = kind;
    e.Code = static_cast<int32_t>(key);
    return e;
  }
  static InputEvent ForController(Kind kind, int64_t controller, int32_t code = 0, float value = 0.0f) {
    InputEvent e;
    e.Type = kind;
    e.Device = controller;
    e.Code = code;
    e.Value = value;
    return e;
  }
};

}  // namespace quor
