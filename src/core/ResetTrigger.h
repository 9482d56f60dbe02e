#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

// A hidden gesture on the character selection: eleven quick presses in the top-left corner
// erase everything stored and start the game again from its first scene.
class ResetTrigger : public quor::Component {
 public:
  static constexpr int Presses = 11;
  static constexpr double MaxGap = 0.2;

  void OnFrame() override;

  // The top-left tenth of the screen (pixels from the bottom-left; integer divisions).
  static bool InCorner(glm::vec2 pointer, int width, int height);
  int Count() const { return clickCount_; }

 private:
  void Press(double now);
  void Reset();

  double lastClick_ = 0.0;
  int32_t clickCount_ = 0;
};
