#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/input/Controller.h"
#include "platform/input/KeyCode.h"

namespace quor {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  // Small and stable while the finger is down: the lowest number no other finger holds.
  int FingerId = 0;
  TouchPhase Phase = TouchPhase::Began;
  // Pixels from the bottom-left corner of the screen (y grows upwards).
  glm::vec2 Position{0.0f};
  glm::vec2 DeltaPosition{0.0f};
  // The left mouse button standing in for a finger on the desktop.
  bool Mouse = false;
};

struct Gyroscope {
  bool Supported = false;
  bool Enabled = false;
  // The device's attitude; identity while the gyroscope is unsupported or off.
  glm::quat Attitude{1.0f, 0.0f, 0.0f, 0.0f};
};

// Everything the player did in one frame, and the screen it was done on. A press and a
// release that arrive within one frame are reported in two frames, so no tap is lost.
struct InputSnapshot {
  // Fingers in the order they went down; a finger is reported once more in the frame it ends.
  std::vector<Touch> Touches;

  std::vector<KeyCode> KeysDown;
  std::vector<KeyCode> KeysUp;
  std::vector<KeyCode> KeysHeld;

  // The mouse pointer in pixels, y up; buttons 0 (left), 1 (right), 2 (middle) as bits.
  glm::vec2 MousePosition{0.0f};
  uint32_t MouseButtonsDown = 0;
  uint32_t MouseButtonsUp = 0;
  uint32_t MouseButtonsHeld = 0;

  // Buttons of any connected controller, one bit per ControllerButton.
  uint32_t ButtonsDown = 0;
  uint32_t ButtonsUp = 0;
  uint32_t ButtonsHeld = 0;

  // The numbered actions of the controller mapping, one bit each, for the system player.
  uint32_t ActionsDown = 0;
  uint32_t ActionsUp = 0;
  uint32_t ActionsHeld = 0;

  Gyroscope Gyro;

  int ScreenWidth = 0;
  int ScreenHeight = 0;
  // Dots per inch; 0 when unknown.
  float Dpi = 0.0f;

  bool KeyDown(KeyCode key) const;
  bool KeyUp(KeyCode key) const;
  bool Key(KeyCode key) const;
  // By name ("q", "left", "escape"); an unknown name is never pressed.
  bool KeyDown(std::string_view name) const { return KeyDown(KeyFromName(name)); }
  bool KeyUp(std::string_view name) const { return KeyUp(KeyFromName(name)); }
  bool Key(std::string_view name) const { return Key(KeyFromName(name)); }

  bool MouseButtonDown(int button) const { return Bit(MouseButtonsDown, button); }
  bool MouseButtonUp(int button) const { return Bit(MouseButtonsUp, button); }
  bool MouseButton(int button) const { return Bit(MouseButtonsHeld, button); }

  bool ButtonDown(ControllerButton b) const { return Bit(ButtonsDown, static_cast<int>(b)); }
  bool ButtonUp(ControllerButton b) const { return Bit(ButtonsUp, static_cast<int>(b)); }
  bool Button(ControllerButton b) const { return Bit(ButtonsHeld, static_cast<int>(b)); }

  bool ActionDown(int action) const { return Bit(ActionsDown, action); }
  bool ActionUp(int action) const { return Bit(ActionsUp, action); }
  bool Action(int action) const { return Bit(ActionsHeld, action); }

  // The primary pointer is finger 0: the mouse button on the desktop, or the first finger down.
  const Touch* PrimaryTouch() const;
  bool PointerDown() const;
  bool PointerUp() const;
  bool PointerHeld() const;
  // Finger 0's position while it is down, else the mouse's.
  glm::vec2 PointerPosition() const;

 private:
  static bool Bit(uint32_t bits, int index) { return index >= 0 && index < 32 && (bits >> index & 1u) != 0; }
};

}  // namespace quor
