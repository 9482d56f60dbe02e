#pragma once

#include <glm/glm.hpp>

namespace quor {

// A half-line from Origin along Direction (unit length).
struct Ray {
  glm::vec3 Origin{0.0f};
  glm::vec3 Direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  Ray(const glm::vec3& origin, const glm::vec3& direction) : Origin(origin), Direction(glm::normalize(direction)) {}
  glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace quor
