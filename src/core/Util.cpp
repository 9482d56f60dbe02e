/*
 * Measures signed angles within a plane and gives whole object trees one layer.
 */
#include "core/Util.h"

#include <cmath>

#include "platform/scene/Object.h"

namespace {

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& n) {
  const glm::vec3 p = v - glm::dot(v, n) * n;
  const float length = glm::length(p);
  // A vector along n has no direction in the plane; zero marks that, and AngleInPlane then returns
  // 0.
  return length > 1e-12f ? p / length : glm::vec3(0.0f);
}

}  // namespace

float Util::AngleInPlane(const glm::vec3& dir1, const glm::vec3& dir2, const glm::vec3& plane) {
  const float nl = glm::length(plane);
  if (nl <= 0.0f) return 0.0f;
  const glm::vec3 n = plane / nl;
  const glm::vec3 a = ProjectOnPlane(dir1, n);
  const glm::vec3 b = ProjectOnPlane(dir2, n);
  if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f)) return 0.0f;
  // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
  const float angle = glm::degrees(std::acos(glm::clamp(glm::dot(a, b), -1.0f, 1.0f)));
  return glm::dot(n, glm::cross(a, b)) < 0.0f ? -angle : angle;
}

void Util::ChangeLayer(quor::Transform& transform, int layer) {
  transform.GetObject().SetLayer(layer);
  for (size_t i = 0; i < transform.ChildCount(); ++i) ChangeLayer(transform.Child(i), layer);
}
