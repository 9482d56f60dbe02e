#pragma once

#include "platform/physics/Collider.h"

namespace quor {

// A cylinder with round ends along one local axis; Height runs from end to end.
class CapsuleCollider : public Collider {
 public:
  const glm::vec3& Center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  // 0 x, 1 y, 2 z.
  int Direction() const { return direction_; }
  void SetDirection(int direction);

  ColliderShape Shape() const override;
  void Fields(FieldVisitor& f) override;

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace quor
