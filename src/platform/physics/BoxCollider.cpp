/*
 * Stores a box's centre and size, calls ShapeChanged after each change through a setter, and packs
 * both unscaled into a ColliderShape, from which Collider works out the world bounds.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace quor {

QUOR_COMPONENT(BoxCollider);

void BoxCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.ShapeKind = ColliderShape::Kind::Box;
  s.Center = center_;
  s.Size = size_;
  return s;
}

void BoxCollider::Fields(FieldVisitor& f) {
  Collider::Fields(f);
  f("Center", center_);
  f("Size", size_);
}

}  // namespace quor
