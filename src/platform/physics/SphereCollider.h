/*
 * Declares a sphere collider, of radius 0.5 about a zero centre until set, whose setters also
 * report the change through ShapeChanged.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace quor {

class SphereCollider : public Collider {
 public:
  const glm::vec3& Center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  ColliderShape Shape() const override;
  void Fields(FieldVisitor& f) override;

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace quor
