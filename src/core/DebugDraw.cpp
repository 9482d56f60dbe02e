/*
 * Builds shapes from single debug lines: a cross is the two diagonals of a square 0.4 wide around
 * the position, a rectangle its four edges.
 */
#include "core/DebugDraw.h"

#include "platform/render/DebugLines.h"

void DebugDraw::Cross(const glm::vec3& position, const glm::vec4& color) {
  quor::DebugLines::Add(position + glm::vec3(-0.2f, -0.2f, 0.0f), position + glm::vec3(0.2f, 0.2f, 0.0f), color);
  quor::DebugLines::Add(position + glm::vec3(-0.2f, 0.2f, 0.0f), position + glm::vec3(0.2f, -0.2f, 0.0f), color);
}

void DebugDraw::Square(const glm::vec3& topLeft, const glm::vec2& bottomRight, const glm::vec4& color) {
  const float z = topLeft.z;
  // b and d each take one coordinate from either given corner.
  const glm::vec3 a = topLeft, b(bottomRight.x, topLeft.y, z), c(bottomRight, z), d(topLeft.x, bottomRight.y, z);
  quor::DebugLines::Add(a, b, color);
  quor::DebugLines::Add(b, c, color);
  quor::DebugLines::Add(c, d, color);
  quor::DebugLines::Add(d, a, color);
}
