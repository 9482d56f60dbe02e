#pragma once

#include "platform/physics/Collider2D.h"

namespace quor {

// A rectangle of Size (local units) centred on the object's position plus Offset, scaled
// with the object; a rotated object gives the box around its turned corners.
class BoxCollider2D : public Collider2D {
 public:
  glm::vec2 Size{1.0f};

  void Fields(FieldVisitor& f) override;
  Bounds GetBounds() const override;
  bool OverlapPoint(const glm::vec2& point) const override;
};

}  // namespace quor
