/*
 * Moves a number or a point smoothly toward a target, one time step per call, while the caller
 * keeps velocity between calls. Both forms limit the distance, apply the decay, then stop at the
 * target if the step went past it. The vector form limits the length and tests overshoot by
 * direction, not axis by axis.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <limits>

namespace quor {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // The usual critically damped spring, solved with a Padé approximation of exp.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Stands for e to the power -x: at x = 1 it gives 1 / 2.715, about 0.368.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  change = glm::clamp(change, -maxChange, maxChange);
  // With maxSpeed 10 and smoothTime 0.5 the gap is cut to 5, so going from 0 to 100 aims at 5 in
  // this step.
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

glm::vec3 Mathf::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  glm::vec3 change = current - target;
  const glm::vec3 originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  const float length = glm::length(change);
  // Scaling the whole vector keeps its direction; the second test keeps a zero length from being
  // divided by.
  if (length > maxChange && length > 0.0f) change = change / length * maxChange;
  const glm::vec3 clampedTarget = current - change;
  const glm::vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  glm::vec3 output = clampedTarget + (change + temp) * exp;
  // Positive when output lies beyond the target as seen from current.
  if (glm::dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : glm::vec3(0.0f);
  }
  return output;
}

}  // namespace quor
