#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/input/InputEvent.h"

namespace quor {

// Drains the window system's event queue once a frame: input becomes InputEvents, and
// the window's close, resize, focus and minimise reach the application and the screen.
// Works only once the window's video subsystem is up; game controllers open with it.
class SdlEventPump {
 public:
  SdlEventPump() = default;
  ~SdlEventPump();
  SdlEventPump(const SdlEventPump&) = delete;
  SdlEventPump& operator=(const SdlEventPump&) = delete;

  // Appends this frame's input events; does nothing while there is no window system.
  void Poll(std::vector<InputEvent>& out);

 private:
  void Start();
  void UpdateScreen(uint32_t windowId);
  glm::vec2 MousePixels(int x, int y) const;

  bool started_ = false;
  bool ownsControllers_ = false;
  std::map<int32_t, void*> controllers_;  // by joystick instance id
  // Window points to screen pixels, and the window's height in points.
  float pixelScale_ = 1.0f;
  int windowHeight_ = 0;
};

}  // namespace quor
