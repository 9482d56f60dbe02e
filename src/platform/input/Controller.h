#pragma once

namespace quor {

// The buttons and axes of a game controller as the controller mapping names them; the
// numbers are the window system's, so any mapped pad or remote reports the same ones.
enum class ControllerButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Misc1, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
  Count
};

enum class ControllerAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

}  // namespace quor
