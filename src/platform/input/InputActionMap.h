#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Controller.h"

namespace quor {

// Which controller buttons and stick or trigger directions stand for each numbered action
// (data/input/actions.json). A controller's inputs are bits: buttons first, then each
// axis's positive and negative direction.
class InputActionMap {
 public:
  static constexpr int MaxActions = 32;
  static constexpr int ButtonInput(ControllerButton b) { return static_cast<int>(b); }
  static constexpr int AxisInput(ControllerAxis axis, bool negative) {
    return 32 + 2 * static_cast<int>(axis) + (negative ? 1 : 0);
  }

  // Reads the map from a file of the content folder; a bad file logs its error and maps nothing.
  static InputActionMap Load(const std::string& relativePath);
  // Reads the map from text; `error` names what is wrong and the result maps nothing.
  static InputActionMap Parse(const std::string& text, const std::string& where, std::string& error);

  // The actions that the held inputs of one controller stand for, one bit each.
  uint32_t ActionsOf(uint64_t inputs) const;
  void Bind(int action, int input);

  // A stick or trigger direction presses at this deflection (0 to 1) and lets go below the other.
  float PressThreshold() const { return press_; }
  float ReleaseThreshold() const { return release_; }

 private:
  std::vector<std::pair<int, uint64_t>> bindings_;  // action, the inputs that press it
  float press_ = 0.5f;
  float release_ = 0.4f;
};

}  // namespace quor
