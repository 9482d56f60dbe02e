/*
 * Holds a box in its object's local space, by default a unit cube on the object's origin, and
 * changes it through setters.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace quor {

class BoxCollider : public Collider {
 public:
  const glm::vec3& Center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  const glm::vec3& Size() const { return size_; }
  void SetSize(const glm::vec3& size);

  ColliderShape Shape() const override;
  void Fields(FieldVisitor& f) override;

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

}  // namespace quor
