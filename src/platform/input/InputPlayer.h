#pragma once

namespace quor {

class InputSystem;

// The one player of the controller mapping: every connected pad and remote is its, from
// the moment it connects. Actions are the mapping's numbers.
class InputPlayer {
 public:
  explicit InputPlayer(InputSystem& system) : system_(system) {}

  // The system player of the running engine; none without an input facility.
  static InputPlayer* System();

  bool GetButtonDown(int action) const;
  bool GetButtonUp(int action) const;
  bool GetButton(int action) const;

 private:
  InputSystem& system_;
};

}  // namespace quor
