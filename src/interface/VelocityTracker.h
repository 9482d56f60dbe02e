#pragma once

#include <array>
#include <limits>

#include <glm/glm.hpp>

// The finger's velocity from its last positions: up to ten points of the last 0.2 s,
// oldest first; a time of 0 marks the end of the recorded points.
class VelocityTracker {
 public:
  static constexpr int NUM_PAST = 10;
  static constexpr float LONGEST_PAST_TIME = 0.2f;

  void Reset() { pastTime_[0] = 0.0f; }
  void AddPoint(float x, float y, float time);
  // Units per second times `units`; zero with fewer than two points.
  glm::vec2 ComputeCurrentVelocity(float units, float maxVelocity = std::numeric_limits<float>::max()) const;

 private:
  int Count() const;

  std::array<float, NUM_PAST> pastX_{};
  std::array<float, NUM_PAST> pastY_{};
  std::array<float, NUM_PAST> pastTime_{};
};
