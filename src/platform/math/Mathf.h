#pragma once

#include <cmath>

#include <glm/glm.hpp>

namespace quor {

// Scalar helpers shared by the game and the engine layer.
struct Mathf {
  static constexpr float Epsilon = 1.17549435e-38f;

  static float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
  }
  // Rounds halves to the even neighbour, as the game's stored positions expect.
  static float RoundHalfEven(float v) { return std::nearbyint(v); }
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
  static float Repeat(float t, float length) { return glm::clamp(t - std::floor(t / length) * length, 0.0f, length); }
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  static bool Approximately(float a, float b) {
    return std::abs(b - a) < std::fmax(1e-6f * std::fmax(std::abs(a), std::abs(b)), Epsilon * 8.0f);
  }

  // A critically damped follow toward target; velocity is the caller's state.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                          float deltaTime);
  static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

}  // namespace quor
