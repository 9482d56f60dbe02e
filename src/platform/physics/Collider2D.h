#pragma once

#include <cstdint>
#include <span>

#include <glm/glm.hpp>

#include "platform/math/Bounds.h"
#include "platform/scene/Component.h"

namespace quor {

// A flat shape in the x-y plane for hit tests of screen elements; it takes no part in
// the rigid-body world. Disabled colliders are never hit.
class Collider2D : public Component {
 public:
  // From the object's position, in its local units.
  glm::vec2 Offset{0.0f};

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // The shape's box in world space; its z is the object's world z, with no depth.
  virtual Bounds GetBounds() const = 0;
  // Whether the world point (x, y) lies on the shape.
  virtual bool OverlapPoint(const glm::vec2& point) const = 0;

  // Every enabled 2D collider of the loaded scenes, in the order they were enabled.
  static std::span<Collider2D* const> AllEnabled();
};

}  // namespace quor
