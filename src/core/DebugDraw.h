#pragma once

#include <glm/glm.hpp>

// Debug-line shapes for developers, drawn for one frame (see quor::DebugLines).
class DebugDraw {
 public:
  static void Cross(const glm::vec3& position, const glm::vec4& color);
  // The rectangle between the corner `topLeft` and the corner `bottomRight`, in the plane z = topLeft.z.
  static void Square(const glm::vec3& topLeft, const glm::vec2& bottomRight, const glm::vec4& color);
};
