#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/InputActionMap.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSnapshot.h"

namespace quor {

// Turns the events of one frame into that frame's snapshot, keeping what lasts between
// frames: the fingers that are down, the keys and buttons that are held.
class InputFrameBuilder {
 public:
  // The mouse's left button is a finger of this touch surface.
  static constexpr int64_t MouseDevice = INT64_MIN;

  // Every controller counts for the system player's actions from the moment it connects.
  void SetActionMap(InputActionMap map) { actionMap_ = std::move(map); }

  // Fills the input part of `out` (touches, keys, mouse, buttons, actions) from the
  // frame's events, in the order they happened.
  void Build(const std::vector<InputEvent>& events, InputSnapshot& out);

 private:
  // Held bits with this frame's edges; a release of a bit pressed in the same frame waits a frame.
  struct Edges {
    uint64_t held = 0, down = 0, up = 0, deferred = 0;
    void BeginFrame();
    void Press(uint64_t bits);
    void Release(uint64_t bits);
  };
  struct Finger {
    int64_t device = 0, finger = 0;
    Touch touch;
    glm::vec2 lastPosition{0.0f};
    // Lifted in the frame it went down: reported as begun, then in this phase.
    bool endPending = false;
    TouchPhase endPhase = TouchPhase::Ended;
  };
  struct Controller {
    int64_t id = 0;
    Edges inputs;
    bool removed = false;
  };

  void BeginFrame();
  void Apply(const InputEvent& e);
  void FingerDown(int64_t device, int64_t finger, glm::vec2 position, bool mouse);
  void FingerMove(int64_t device, int64_t finger, glm::vec2 position);
  void FingerEnd(int64_t device, int64_t finger, glm::vec2 position, bool hasPosition, TouchPhase phase);
  Finger* FindDown(int64_t device, int64_t finger);
  int FreeFingerId() const;
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  Controller& ControllerOf(int64_t id);
  void Axis(Controller& c, ControllerAxis axis, float value);
  void Write(InputSnapshot& out);

  InputActionMap actionMap_;
  std::vector<Finger> fingers_;
  std::vector<KeyCode> keysHeld_, keysDown_, keysUp_, keysDeferred_;
  Edges mouse_;
  glm::vec2 mousePosition_{0.0f};
  std::vector<Controller> controllers_;
  uint32_t actionsHeld_ = 0;
};

}  // namespace quor
