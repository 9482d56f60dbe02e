#pragma once

#include <array>
#include <span>

#include <glm/glm.hpp>

namespace quor {

class Collider;
class RigidBody;
class Object;

struct ContactPoint {
  glm::vec3 Point{0.0f};
  // Unit normal pointing from the other collider toward the receiving body.
  glm::vec3 Normal{0.0f};
  // Negative while the two overlap.
  float Separation = 0.0f;
};

// One touching pair as seen from one side: the receiver's collider and body, the other's,
// the other's velocity minus the receiver's as it was before the step's contact solve, and
// the touching points, deepest first.
struct Contact {
  static constexpr int MaxPoints = 4;

  Collider* ThisCollider = nullptr;
  RigidBody* ThisBody = nullptr;
  Collider* OtherCollider = nullptr;
  RigidBody* OtherBody = nullptr;
  glm::vec3 RelativeVelocity{0.0f};

  // The other body's object, or the other collider's own object when it has no body.
  Object* OtherObject() const;

  std::span<const ContactPoint> Points() const { return {points_.data(), static_cast<size_t>(pointCount_)}; }
  int PointCount() const { return pointCount_; }
  // Points beyond MaxPoints are dropped.
  void AddPoint(const ContactPoint& p);

 private:
  std::array<ContactPoint, MaxPoints> points_{};
  int pointCount_ = 0;
};

}  // namespace quor
